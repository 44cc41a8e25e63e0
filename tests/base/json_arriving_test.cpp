// Arguments read while they arrive (ArrivingJson): whatever the size of the pieces they come
// in, and wherever the text's room moves as it grows, they read as the strict reader reads them
// whole, and a text that ends short is never taken for one.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "base/json.h"
#include "base/json_arriving.h"
#include "base/json_long_texts.h"

using namespace quor;

namespace {

// `whole` arriving `step` bytes at a time, of which only `cut` bytes ever come, each piece
// appended to the text and read at once; every string value decoded ahead, however short, or
// with `step` 0 as the bridge reads it (its own bound, pieces of its reads). The text moves to a
// room of just its size after each piece, so a look past what has come reads the string's
// closing NUL (or, in an instrumented build, past the room). With `room` the text has its whole
// room from the start instead, and that room is told.
std::optional<Json> arriving(const std::string& whole, size_t step, size_t cut = std::string::npos,
                             const char** room = nullptr) {
  ArrivingJson json = step == 0 ? ArrivingJson(whole.size()) : ArrivingJson(whole.size(), 0);
  const size_t piece = step == 0 ? size_t{256} << 10 : step;
  std::string text;
  if (room) {
    text.reserve(whole.size());
    *room = text.data();
  }
  const size_t limit = std::min(cut, whole.size());
  for (size_t there = 0; there < limit;) {
    const size_t next = std::min(limit, there + piece);
    text.append(whole, there, next - there);
    if (!room) text.shrink_to_fit();
    there = next;
    json.advance(text);
  }
  return json.finish(text);
}

std::optional<Json> strict(const std::string& text) {
  try {
    return parse_strict(text);
  } catch (const JsonError&) {
    return std::nullopt;
  }
}

// A studio document as the page sends it: JSON text inside the arguments, with every kind of
// escape, characters beyond ASCII and a surrogate pair.
std::string document(size_t entries) {
  std::string doc = "[";
  for (size_t i = 0; i < entries; ++i)
    doc += std::string(i ? "," : "") + R"({"name":"Blöcke \"Größe\" – 方块 😀","lines":"a\nb\t/\\"})";
  return doc + "]";
}

}  // namespace

TEST(JsonArriving, ReadsAsTheStrictReaderInPiecesOfAnySize) {
  const std::string doc = document(20);
  const std::string escaped = Json(doc).dump();  // "\"[{\\\"name\\\"..."
  const std::string pad(doc.size() * 2, 'p');
  const std::string cases[] = {
      // The document among other arguments, first, last and alone.
      R"({"projectPath":"/p ü","gradleCommand":"runClient","projectData":)" + escaped + R"(,"ramGb":4})",
      R"({"projectData":)" + escaped + R"(,"after":[1,"\u00e4\ud83d\ude00",null]})",
      R"( { "a" : { "b" : [ "x" ] } , "projectData" : )" + escaped + " } ",
      escaped,
      R"([)" + escaped + R"(,"k"])",
      // Nothing fills half: read whole, as given.
      R"({"a":)" + escaped + R"(,"b":)" + escaped + "}",
      // A name that long is no document.
      R"({)" + escaped + R"(:1})",
      R"({"a":{)" + escaped + R"(:"v"}})",
      // Faults in the document, around it and in its structure.
      R"({"a":")" + pad + R"(\x"})",
      R"({"a":")" + pad + R"(\ud83d"})",
      R"({"a":")" + pad + "\x01\"}",
      R"({"a":")" + pad + "\xe2\x82\"}",
      R"({"a":")" + pad + R"(\)",
      R"({"a":")" + pad,
      R"({"a":")" + pad + R"(","a":1})",
      R"({"a":")" + pad + R"(",]})",
      R"({"a":")" + pad + R"("} x)",
      R"({"a" ")" + pad + R"("})",
      std::string(600, '[') + R"(")" + pad + R"(")" + std::string(600, ']'),
      // The reader ends a text at a NUL byte, whatever follows.
      R"({"a":")" + pad + R"("})" + std::string(1, '\0') + R"( "not closed)",
      "",
      "{",
  };
  for (const std::string& text : cases) {
    const std::optional<Json> expected = strict(text);
    for (size_t step : {size_t{0}, size_t{1}, size_t{3}, size_t{7}, size_t{64}, text.size() + 1}) {
      const std::optional<Json> got = arriving(text, step);
      ASSERT_EQ(got.has_value(), expected.has_value()) << text.substr(0, 40) << " in steps of " << step;
      if (got) {
        EXPECT_TRUE(*got == *expected) << text.substr(0, 40) << " in steps of " << step;
      }
    }
  }
}

// The document is decoded in the room the text arrived in, and only there.
TEST(JsonArriving, TheDocumentKeepsTheTextsRoom) {
  const std::string doc = document(3000);
  const std::string text = Json::object({{"path", "/p"}, {"projectData", doc}, {"after", "ü"}}).dump();
  const char* room = nullptr;
  const std::optional<Json> read = arriving(text, 0, std::string::npos, &room);
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE((*read)["projectData"] == doc);
  EXPECT_EQ((*read)["projectData"].get_ref<const std::string&>().data(), room);
  EXPECT_EQ((*read)["after"], "ü");
}

TEST(JsonArriving, ATextEndedShortIsNoneWhereverItStops) {
  const std::string text = R"({"path":"/p","projectData":)" + Json(document(20)).dump() + R"(,"n":1})";
  ASSERT_TRUE(arriving(text, 7).has_value());
  for (size_t cut : {size_t{0}, size_t{5}, size_t{40}, text.size() / 2, text.size() - 8, text.size() - 1})
    for (size_t step : {size_t{0}, size_t{1}, size_t{64}})
      EXPECT_FALSE(arriving(text, step, cut).has_value()) << "cut at " << cut << " in steps of " << step;
}
