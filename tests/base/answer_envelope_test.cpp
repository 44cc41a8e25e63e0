#include "base/answer_envelope.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace quor;

// The envelope writes texts that need no escaping on its own: every answer must still come out
// byte for byte as the library writes it, escapes, non-ASCII and broken UTF-8 included.
TEST(AnswerEnvelope, SameBytesAsTheLibraryWrites) {
  const std::vector<Json> values = {
      Json(nullptr),
      Json(true),
      Json(-7),
      Json(std::numeric_limits<uint64_t>::max()),
      Json(3.5),
      Json(1e300),
      Json("plain text"),
      Json("Raw Jörg \u2705"),
      Json("quote \" backslash \\ tab \t bell \x07 nul " + std::string(1, '\0')),
      Json("broken \xff\xfe UTF-8"),
      Json("data:image/png;base64," + std::string(300000, 'A')),
      Json::array(),
      Json::object(),
      parse_strict(R"([{"filename":"a.jar","icon":null,"size":12,"nested":{"x":[1,[],{}],"ä":"ö"}},"s"])"),
      Json{{"key \"quoted\"", "v"}, {"k\x01", Json::array({1, 2})}},
  };
  for (const auto& v : values)
    for (bool ok : {true, false}) {
      Json envelope = Json::object();
      envelope[ok ? "ok" : "error"] = v;
      EXPECT_EQ(base::answer_envelope(ok, v), to_compact(envelope)) << to_compact(v).substr(0, 80);
    }
}
