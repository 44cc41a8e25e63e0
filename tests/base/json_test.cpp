// The one JSON reader every outside text goes through: arguments from the page, the
// launcher's own files and remote documents.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/json.h"
#include "base/json_long_texts.h"

using namespace quor;

namespace {

std::string nested(size_t depth, const std::string& open, const std::string& close, const std::string& leaf = "1") {
  std::string s;
  s.reserve(depth * (open.size() + close.size()) + leaf.size());
  for (size_t i = 0; i < depth; ++i) s += open;
  s += leaf;
  for (size_t i = 0; i < depth; ++i) s += close;
  return s;
}

std::string error_of(Json (*parse)(std::string_view), const std::string& text) {
  try {
    parse(text);
    return "(no error)";
  } catch (const JsonError& e) {
    return e.what();
  }
}

Json taking(std::string_view text) { return parse_strict_taking(std::string(text)); }

std::string many_keys(size_t n) {
  std::string s = "{";
  for (size_t i = 0; i < n; ++i) s += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  return s + "}";
}

}  // namespace

TEST(JsonReader, NestingIsLimitedWithTheReadersText) {
  struct Case {
    const char* what;
    std::string text;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"512 arrays", nested(512, "[", "]"), "(no error)"},
      {"512 objects", nested(512, "{\"a\":", "}"), "(no error)"},
      {"513 arrays", nested(513, "[", "]"), "parse error at line 1, column 513: nesting deeper than 512 levels"},
      {"brackets inside strings do not count", "[\"[[[\\\"[[\"," + nested(511, "[", "]") + "]", "(no error)"},
      {"on a later line", "\n  " + nested(600, "[", "]"),
       "parse error at line 2, column 515: nesting deeper than 512 levels"},
      {"300,000 objects, as one argument", nested(300000, "{\"a\":", "}"),
       "parse error at line 1, column 2561: nesting deeper than 512 levels"},
  };
  for (const auto& c : cases)
    for (auto parse : {&parse_strict, &parse_lenient, &parse_lenient_outermost})
      EXPECT_EQ(error_of(parse, c.text), c.error) << c.what;
}

TEST(JsonReader, RepeatedNamesStrictOrLastWins) {
  const std::string text = R"({"a":1,"b":{"a":2},"c":[{"a":3},{"a":4}],"a":5})";
  EXPECT_EQ(error_of(&parse_strict, text), "duplicate field `a`");
  EXPECT_EQ(error_of(&parse_strict, R"({"b":{"a":2,"a":3}})"), "duplicate field `a`");
  // Equal names in different objects are no repetition.
  EXPECT_EQ(parse_strict(R"({"a":{"a":{"a":1}},"b":[{"a":1},{"a":2}]})").dump(),
            R"({"a":{"a":{"a":1}},"b":[{"a":1},{"a":2}]})");
  // Outside documents: the later value counts, in the first one's place.
  EXPECT_EQ(parse_lenient(text).dump(), R"({"a":5,"b":{"a":2},"c":[{"a":3},{"a":4}]})");
  EXPECT_EQ(parse_lenient(R"({"b":{"a":2,"a":3}})").dump(), R"({"b":{"a":3}})");
  // Answers keyed by hash: only the outermost object may repeat a name.
  EXPECT_EQ(parse_lenient_outermost(text).dump(), R"({"a":5,"b":{"a":2},"c":[{"a":3},{"a":4}]})");
  EXPECT_EQ(error_of(&parse_lenient_outermost, R"({"b":{"a":2,"a":3}})"), "duplicate field `a`");
  EXPECT_EQ(error_of(&parse_lenient_outermost, R"([{"a":2,"a":3}])"), "duplicate field `a`");
}

TEST(JsonReader, KeepsOrderTypesAndTheReadersErrors) {
  const Json j = parse_strict(R"( {"z":null,"y":true,"x":-3,"w":18446744073709551615,"v":1.5,"u":"\u00e4","t":[]} )");
  EXPECT_EQ(j.dump(), R"({"z":null,"y":true,"x":-3,"w":18446744073709551615,"v":1.5,"u":"ä","t":[]})");
  EXPECT_TRUE(j["w"].is_number_unsigned());
  EXPECT_EQ(parse_strict("7"), Json(7));
  EXPECT_EQ(error_of(&parse_strict, "{\"a\":1} x"),
            "parse error at line 1, column 9: syntax error while parsing value - invalid literal; last read: '1} x'; "
            "expected end of input");
  EXPECT_EQ(error_of(&parse_strict, "\"\xff\""),
            "parse error at line 1, column 2: syntax error while parsing value - invalid string: ill-formed UTF-8 "
            "byte; last read: '\"\xff'");
}

// Objects past a few members have their names compared when they end (or the reading stops),
// not as each name comes; what is reported and read must not depend on that.
TEST(JsonReader, RepeatsInLargeObjectsReportedAsMet) {
  // An object of 40 names k0..k39 and then `more` (a comma and more members, or anything).
  auto large = [](const std::string& more) {
    std::string s = many_keys(40);
    s.pop_back();
    return s + more;
  };
  const std::string deep = nested(600, "[", "]");
  struct Case {
    const char* what;
    Json (*parse)(std::string_view);
    std::string text;
    std::string result;  // the error, or the value written compactly
  };
  const std::vector<Case> cases = {
      {"the first repeat in the text", &parse_strict, large(R"(,"k20":0,"k3":0})"), "duplicate field `k20`"},
      {"a repeat before a syntax error", &parse_strict, large(R"(,"k5":1,"x":})"), "duplicate field `k5`"},
      {"a repeat before nesting too deep", &parse_strict, large(R"(,"k7":0,"d":)" + deep + "}"), "duplicate field `k7`"},
      {"the outer repeat first", &parse_strict, large(R"(,"k1":0,"in":)" + large(R"(,"k2":0})") + "}"),
       "duplicate field `k1`"},
      {"the inner repeat first", &parse_strict, large(R"(,"in":)" + large(R"(,"k2":0})") + R"(,"k1":0})"),
       "duplicate field `k2`"},
      {"before one in a small object", &parse_strict, large(R"(,"k1":0,"in":{"a":1,"a":2}})"), "duplicate field `k1`"},
      {"after one in a small object", &parse_strict, R"({"in":{"a":1,"a":2},"x":)" + large(R"(,"k1":0})") + "}",
       "duplicate field `a`"},
      {"inside a lenient outermost object", &parse_lenient_outermost, large(R"(,"k0":1,"in":)" + large(R"(,"k2":0})") + "}"),
       "duplicate field `k2`"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_of(c.parse, c.text), c.result) << c.what;

  // Lenient: the last value in the first one's place, the other members in their order.
  const Json j = parse_lenient(large(R"(,"k3":"x","k39":[1],"k3":"y","k40":2})"));
  ASSERT_EQ(j.size(), 41u);
  EXPECT_EQ(j["k3"], "y");
  EXPECT_EQ(j["k39"], Json::array({1}));
  EXPECT_EQ(j.begin().key(), "k0");
  EXPECT_EQ(std::next(j.begin(), 3).key(), "k3");
  EXPECT_EQ(std::next(j.begin(), 40).key(), "k40");
  // Many repeats of one name in a large object.
  std::string many = large("");
  for (int i = 0; i < 5000; ++i) many += R"(,"k1":)" + std::to_string(i);
  EXPECT_EQ(parse_lenient(many + "}")["k1"], 4999);
  EXPECT_EQ(error_of(&parse_strict, many + "}"), "duplicate field `k1`");
}

// Before, each new key searched the keys before it (200,000 keys took half a minute); the
// duplicate check now looks keys up, which must still catch a repeat far from its first use.
// The reader's speed is the benchmark's business (bench/json/run.sh), not a test's.
TEST(JsonReader, ManyKeysReadAndALateDuplicateFound) {
  const Json j = parse_strict(many_keys(200000));
  ASSERT_EQ(j.size(), 200000u);
  EXPECT_EQ(j["k0"], 0);
  EXPECT_EQ(j["k199999"], 199999);
  EXPECT_EQ(error_of(&parse_strict, many_keys(100000).insert(1, "\"k99999\":0,")), "duplicate field `k99999`");
}

// A document of large texts (the studio's textures) costs about its own size: no text or
// name keeps the reader's buffer, which grows to the longest text read so far. Names after a
// long text held its megabytes, which tripled a studio document's memory.
TEST(JsonReader, TextsAndNamesHoldOnlyTheirOwnSize) {
  const std::string big(1 << 20, 'x');
  const std::string text = R"({"a":")" + big + R"(","b":"short","c":{"d":")" + big + R"(","e":[")" + big + R"("]}})";
  for (auto parse : {&parse_strict, &parse_lenient}) {
    const Json j = parse(text);
    size_t held = 0;
    auto add = [&held](const std::string& s) { held += s.capacity(); };
    add(j["a"].get_ref<const std::string&>());
    add(j["b"].get_ref<const std::string&>());
    add(j["c"]["d"].get_ref<const std::string&>());
    add(j["c"]["e"][0].get_ref<const std::string&>());
    for (const auto* o : {&j, &j["c"]})
      for (const auto& [name, v] : o->get_ref<const Json::object_t&>()) add(name);
    EXPECT_LT(held, 3 * big.size() + 4096);
    EXPECT_EQ(j["c"]["e"][0].get_ref<const std::string&>(), big);
  }
}

// A whole document as one text (the studio's document inside a command's arguments, JSON
// inside JSON) arrives whole, escapes and non-ASCII included, and the values read after it
// are whole too and hold only their own size: the reader's buffer is not shared with them.
TEST(JsonReader, DocumentSizedTextsArriveWholeWithWhatFollows) {
  std::string doc;
  while (doc.size() < (size_t{6} << 20)) doc += R"({"name":"Blöcke \"Größe\" – 方块","lines":"a\nb"},)";
  const Json inner = Json::array({doc, "kurz ä", 7, Json::object({{"second", doc + "ende"}}), "x"});
  const std::string text = Json::object({{"projectData", to_compact(inner)}, {"after", "ü"}}).dump();
  for (auto parse : {&parse_strict, &parse_lenient}) {
    Json outer = parse(text);
    EXPECT_EQ(outer["after"], "ü");
    EXPECT_LT(outer["after"].get_ref<const std::string&>().capacity(), 4096u);
    const Json read = parse(outer["projectData"].get_ref<const std::string&>());
    EXPECT_TRUE(read == inner);
    EXPECT_LT(read[1].get_ref<const std::string&>().capacity(), 4096u);
  }
}

// Arguments given up to the reader lend their room to the document among them: the value is
// decoded where it stood in the arguments' own buffer (no copy, no fresh memory), the values
// around it arrive whole, and a fault anywhere is the strict reader's error about the whole.
TEST(JsonReader, GivenUpArgumentsHoldTheirDocumentInTheirOwnRoom) {
  std::string doc;
  while (doc.size() < (size_t{6} << 20)) doc += R"({"name":"Blöcke \"Größe\" – 方块","lines":"a\nb"},)";
  std::string text = Json::object({{"path", "/p"}, {"projectData", doc}, {"after", "ü"}}).dump();
  const char* room = text.data();
  const Json read = parse_strict_taking(std::move(text));
  EXPECT_TRUE(read["projectData"] == doc);
  EXPECT_EQ(read["projectData"].get_ref<const std::string&>().data(), room);
  EXPECT_EQ(read["path"], "/p");
  EXPECT_EQ(read["after"], "ü");

  const std::string pad(5 << 20, 'a');
  const std::string faults[] = {
      R"({"a":")" + pad + R"(\x"})",
      R"({"a":")" + pad + R"(","a":1})",
      R"({"a":")" + pad + R"(",]})",
      R"({"b":1,"a":")" + pad + "\x01\"}",
  };
  for (const std::string& bad : faults) {
    const std::string expected = error_of(&parse_strict, bad);
    EXPECT_NE(expected, "(no error)");
    EXPECT_EQ(error_of(&taking, bad), expected) << bad.substr(0, 12);
  }
}

// Texts that long are decoded ahead of the reader, so they must read exactly as the reader
// reads them: every escape, names of that length, and every fault with the reader's error at
// its position in the whole document.
TEST(JsonReader, DocumentSizedTextsReadAsTheReaderReadsThem) {
  const std::string pad(5 << 20, 'a');
  const std::string escapes = R"(\"\\\/\b\f\n\r\t\u00e4\u20AC\ud83d\ude00 ü)";
  const Json read = parse_strict(R"({"x":")" + escapes + pad + R"(", ")" + pad + R"(" : [")" + pad + R"("]})");
  EXPECT_TRUE(read["x"] == "\"\\/\b\f\n\r\t\u00e4\u20ac\U0001F600 \u00fc" + pad);
  EXPECT_TRUE(read[pad] == Json::array({pad}));

  struct Case {
    const char* name;
    std::string inside;  // what stands in the long text beside the padding
    const char* after;   // what follows the text
  };
  const Case faults[] = {
      {"control character", "\x01", "}"},
      {"unknown escape", R"(\x)", "}"},
      {"lone high surrogate", R"(\ud83d)", "}"},
      {"lone low surrogate", R"(\ude00)", "}"},
      {"short \\u escape", R"(\u12)", "}"},
      {"overlong UTF-8", "\xc0\xaf", "}"},
      {"encoded surrogate", "\xed\xa0\x80", "}"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "}"},
      {"cut UTF-8", "\xe2\x82", "}"},
      {"syntax error after the text", "", ",]"},
  };
  for (const auto& c : faults) {
    const std::string got = error_of(&parse_strict, R"({"a":")" + pad + c.inside + "\"" + c.after);
    EXPECT_EQ(got.substr(0, 30), "parse error at line 1, column ") << c.name << ": " << got.substr(0, 200);
    if (got.rfind("parse error at line 1, column ", 0) == 0) {
      EXPECT_GT(std::stoul(got.substr(30)), pad.size()) << c.name << ": the column counts the whole text";
    }
  }
  EXPECT_EQ(error_of(&parse_strict, R"({"a":")" + pad + R"(","a":1})"), "duplicate field `a`");
}

// A text decoded ahead is copied eight plain bytes at a time: an escape, a character beyond
// ASCII or a fault may stand at any place of such a step, and the text still reads as the
// reader's own lexer reads it (the same value, or the same error). Every string value is sent
// that way here, however short.
TEST(JsonReader, TextsDecodedAheadMatchTheLexerAtEveryPlaceOfAStep) {
  const char* const pieces[] = {
      R"(\"\\\/\b\f\n\r\t)",
      R"(\u00e4\u20AC\ud83d\ude00)",
      "ü 方块 😀",
      " \x7f",
      "\x1f",
      R"(\x)",
      R"(\ud83d)",
      "\xc0\xaf",
      "\xe2\x82",
  };
  for (const char* piece : pieces) {
    for (size_t shift = 0; shift < 8; ++shift) {
      const std::string inside = std::string(shift, 'b') + piece + std::string(20, 'c');
      const std::string text = R"({"name":")" + inside + R"(","list":[")" + inside + R"(",""]})";
      Json ahead, lexer;
      std::string ahead_error = "(no error)", lexer_error = "(no error)";
      try {
        ahead = json_detail::parse_with_long_texts_from(text, 0, 0);
      } catch (const JsonError& e) {
        ahead_error = e.what();
      }
      lexer_error = error_of(&parse_strict, text);
      if (lexer_error == "(no error)") lexer = parse_strict(text);
      EXPECT_EQ(ahead_error, lexer_error) << piece << " after " << shift;
      EXPECT_TRUE(ahead == lexer) << piece << " after " << shift;
      // Alone, the text fills the arguments and is decoded in its own room.
      const std::string alone = "\"" + inside + "\"";
      Json in_place;
      std::string in_place_error = "(no error)";
      try {
        in_place = json_detail::parse_strict_taking_from(alone, 0);
      } catch (const JsonError& e) {
        in_place_error = e.what();
      }
      EXPECT_EQ(in_place_error, error_of(&parse_strict, alone)) << piece << " after " << shift;
      if (in_place_error == "(no error)") {
        EXPECT_TRUE(in_place == parse_strict(alone)) << piece << " after " << shift;
      }
    }
  }
}

// The generator's reading keeps long plain texts under the names it asks for in the document's
// text: each such value is a stand-in whose text is a view into the document, every other
// value reads as parse_lenient reads it. The names are found from the quotes alone, so a value
// that only follows such a name at a distance (after a nested object, a closed array) is not
// taken for the name's.
TEST(JsonReader, KeptTextsStayInTheDocumentUnderTheirNamesOnly) {
  const std::string data = "data:image/png;base64," + std::string(2000, 'Q');
  const std::string doc = R"({"tex": ")" + data + R"(", "list" : [")" + data + R"(",  ")" + data + R"("],
    "other": ")" + data + R"(", "short": "data:x,QQ==", "tex2": "data:)" +
                          std::string(2000, 'a') + R"(\n",
    "nested": {"tex": [{"a": 1}, ")" +
                          data + R"("]}, "tex3": [["x"], ")" + data + R"("],
    "wide": "ü)" + std::string(2000, 'b') +
                          R"("})";
  const Json read = parse_lenient_keeping(doc, [](std::string_view name) {
    return name.substr(0, 3) == "tex" || name == "list" || name == "short" || name == "wide";
  });
  const auto kept = [&](const Json& v) {
    const std::string_view text = kept_text(v.get_ref<const std::string&>());
    return text.data() >= doc.data() && text.data() < doc.data() + doc.size();
  };
  EXPECT_TRUE(kept(read["tex"]));
  EXPECT_TRUE(kept(read["list"][0]));
  EXPECT_TRUE(kept(read["list"][1]));
  EXPECT_FALSE(kept(read["other"]));             // a name not asked for
  EXPECT_FALSE(kept(read["short"]));             // under 1 KiB
  EXPECT_FALSE(kept(read["tex2"]));              // an escape
  EXPECT_FALSE(kept(read["nested"]["tex"][1]));  // after a nested object
  EXPECT_FALSE(kept(read["tex3"][1]));           // after an array inside the kept name's
  EXPECT_FALSE(kept(read["wide"]));              // beyond ASCII
  // Every value, stand-ins turned back into their texts, is what the plain reading gives.
  Json resolved = read;
  std::function<void(Json&)> resolve = [&](Json& v) {
    if (v.is_string()) v = std::string(kept_text(v.get_ref<const std::string&>()));
    if (v.is_structured())
      for (auto& e : v) resolve(e);
  };
  resolve(resolved);
  EXPECT_TRUE(resolved == parse_lenient(doc));
  EXPECT_EQ(kept_text("plain"), "plain");
  // A document cannot forge a stand-in: its first byte is refused in any text.
  EXPECT_NE(error_of(&parse_lenient, "\"\xff" + std::string(16, 'a') + "\""), "(no error)");
}
