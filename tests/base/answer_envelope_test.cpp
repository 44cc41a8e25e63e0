#include "base/answer_envelope.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

using namespace quor;

namespace {
// A mod list: many small records (more than one piece of small parts) and some icons of
// hundreds of kilobytes, one of them with a character to escape.
Json many_mods() {
  Json list = Json::array();
  for (int i = 0; i < 2000; ++i) {
    Json icon = nullptr;
    if (i % 500 == 3) icon = "data:image/png;base64," + std::string(100'000 + i, 'A' + i % 26);
    if (i == 1503) icon = "data:image/png;base64," + std::string(90'000, 'B') + "\"" + std::string(90'000, 'C');
    list.push_back({{"filename", "mod-" + std::to_string(i) + ".jar"}, {"icon", icon}, {"size", i}, {"enabled", i % 2 == 0}});
  }
  return list;
}
}  // namespace

// The envelope writes texts that need no escaping on its own: every answer must still come out
// byte for byte as the library writes it, escapes, non-ASCII and broken UTF-8 included.
TEST(AnswerEnvelope, SameBytesAsTheLibraryWrites) {
  const std::vector<Json> values = {
      Json(nullptr),
      Json(true),
      Json(false),
      Json(0),
      Json(-7),
      Json(std::numeric_limits<int64_t>::min()),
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
      many_mods(),
  };
  for (const auto& v : values)
    for (bool ok : {true, false}) {
      Json envelope = Json::object();
      envelope[ok ? "ok" : "error"] = v;
      const std::string want = to_compact(envelope);
      EXPECT_EQ(base::answer_envelope(ok, v), want) << to_compact(v).substr(0, 80);
      std::string pieces;
      base::write_answer_envelope(ok, v, [&](std::string_view piece) { pieces += piece; });
      EXPECT_TRUE(pieces == want) << "written in pieces, " << pieces.size() << " bytes for " << want.size() << ": "
                                  << to_compact(v).substr(0, 80);
    }
}

// Written in pieces, a long plain text is handed over where it stands, not copied first.
TEST(AnswerEnvelope, ALongTextIsHandedOverWhereItStands) {
  const Json list = many_mods();
  const std::string& icon = list[3]["icon"].get_ref<const std::string&>();
  int handed = 0;
  base::write_answer_envelope(true, list, [&](std::string_view piece) { handed += piece.data() == icon.data(); });
  EXPECT_EQ(handed, 1) << "the icon was copied";
}

// The envelope looks at a text sixty-four bytes per step, in lanes of sixteen, and at the rest
// byte by byte: one byte that must be escaped (or, from 0x80 on, is no ASCII) is found in every
// lane and in the rest; DEL, which the library writes as it is, is not taken for one.
TEST(AnswerEnvelope, OneByteToEscapeIsFoundWhereverItStands) {
  const std::vector<std::string> odd_ones = {"\"", "\\", std::string(1, '\0'), "\x1f", "\n", "\x7f", "\xc3\xa9", "\xff"};
  for (size_t length : {15, 16, 63, 64, 65, 128, 131})
    for (size_t at : {size_t{0}, size_t{15}, size_t{16}, size_t{31}, size_t{47}, size_t{63}, size_t{64}, length - 1}) {
      if (at >= length) continue;
      for (const auto& odd : odd_ones) {
        std::string text(length, 'A');
        text.replace(at, 1, odd);
        EXPECT_EQ(base::answer_envelope(true, Json(text)), to_compact(Json{{"ok", text}}))
            << "byte " << static_cast<int>(static_cast<unsigned char>(odd[0])) << " at " << at << " of " << length;
      }
    }
}
