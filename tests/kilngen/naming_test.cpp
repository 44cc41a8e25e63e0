// The naming rules, the code-text helpers, the shared value readers and the text forms of
// numbers and names inside generated files.
#include <gtest/gtest.h>

#include <filesystem>

#include "kilngen/input.h"
#include "kilngen/naming.h"
#include "kilngen/text.h"
#include "kit/temp_home.h"

using namespace quor::kilngen;
using quor::Json;

// The cases the page's gameName runs too (web/kilnworks/src/lib/project/names.test.ts): one
// rule, one table, so an emoji or an accent never folds one way in Run and another in the export.
TEST(Naming, SanitizeIdentifierFoldsAsThePageDoes) {
  // Each case in the shared table gives the typed text, the fallback to use when nothing survives
  // folding, and the expected folded identifier.
  const Json table = Json::parse(
      quor::testkit::slurp(std::filesystem::path(QUOR_SOURCE_DIR) / "tests/kilnworks/name_folding.json"));
  // Without this guard, an empty or renamed "cases" array would let the loop run zero times and
  // the test pass vacuously.
  ASSERT_FALSE(table.at("cases").empty());
  for (const auto& c : table.at("cases")) {
    const auto typed = c.at("typed").get<std::string>();
    // Streaming the typed text into the failure message shows which table row failed.
    EXPECT_EQ(sanitize_identifier(typed, c.at("fallback").get<std::string>()), c.at("folded").get<std::string>()) << typed;
  }
}

TEST(Naming, PascalCaseAndClassNames) {
  struct Case {
    const char* in;
    const char* out;
  } pascal[] = {{"ruby_ore", "RubyOre"},
                {"a__b", "AB"},
                {"ruby2_ore", "Ruby2Ore"},
                {"_", "X"},
                {"", "X"},
                {"2nd_try", "2ndTry"},
                {"\xC3\x9F"
                 "x",
                 "SSx"}};
  // Underscores split words and runs of them collapse, digits stay in place even at the start, an
  // empty or all-underscore input becomes "X", and the two-byte UTF-8 sequence folds to "SS".
  for (const auto& c : pascal) EXPECT_EQ(to_pascal_case(c.in), c.out) << c.in;

  struct Cls {
    const char* in;
    const char* out;
  } classes[] = {{"123 tool", "_123tool"},   {"my-helper class", "Myhelperclass"},
                 {"!!!", "CustomClass"},     {"___", "X"},
                 {"MathUtils", "MathUtils"}, {"", "CustomClass"}};
  // Unlike to_pascal_case, a leading digit gets a "_" prefix, spaces and punctuation are dropped
  // without starting a new word, input with no identifier characters gives "CustomClass", and
  // underscores alone give "X".
  for (const auto& c : classes) EXPECT_EQ(custom_class_name(c.in), c.out) << c.in;

  // Empty segments between repeated separators are dropped, each segment is lowercased and a
  // hyphen becomes "_"; an input made only of separators yields no segments.
  EXPECT_EQ(sanitized_segments("util..Net-Work", '.'), (std::vector<std::string>{"util", "net_work"}));
  EXPECT_TRUE(sanitized_segments("...", '.').empty());
  EXPECT_EQ(keep_identifier_chars("a-b_c 9!"), "ab_c9");
  EXPECT_EQ(to_upper("ruby_ore"), "RUBY_ORE");
}

TEST(Naming, CodeTextHelpers) {
  // CRLF endings are normalised, and a trailing newline produces no extra indented line or
  // trailing newline.
  EXPECT_EQ(indent_lines("a\r\nb\n", 8), "        a\n        b");
  EXPECT_EQ(indent_lines("", 12), "");
  // Blank interior lines still receive the indent.
  EXPECT_EQ(indent_lines("x\n\ny", 4), "    x\n    \n    y");
  // With no width given the indent is twelve spaces and every line, including the last, ends with
  // a newline.
  EXPECT_EQ(indent_lines_terminated("a\nb"), "            a\n            b\n");
  // Only return statements are removed, whatever their indent; "returnValue" only starts with the
  // word and is kept.
  EXPECT_EQ(drop_result_returns("returnValue = 1;\n    return InteractionResult.SUCCESS;\nreturn net.minecraft.X;\nok();"),
            "returnValue = 1;\nok();");
  // Blank lines before the package line go with it, and the text after it is kept unchanged.
  EXPECT_EQ(strip_package_line("\n  \npackage old;\nimport a.B;\n\nclass C {}"), "import a.B;\n\nclass C {}");
  // A package line is stripped only when it is the first non-blank line.
  EXPECT_EQ(strip_package_line("import a.B;\npackage old;"), "import a.B;\npackage old;");
  // "package" must be a whole word, so a call whose name starts with it is left alone.
  EXPECT_EQ(strip_package_line("packaged();"), "packaged();");
}

TEST(Naming, SharedReaders) {
  struct Case {
    Json in;
    std::optional<int64_t> out;
  } cases[] = {
      {Json(5), 5},
      {Json(-3), -3},
      {Json(2.0), 2},
      {Json(2.5), std::nullopt},
      {Json("+12"), 12},
      {Json("-9223372036854775808"), INT64_MIN},
      {Json("9223372036854775808"), std::nullopt},
      {Json("-"), std::nullopt},
      {Json("1x"), std::nullopt},
      {Json(18446744073709551615ULL), std::nullopt},
      {Json(true), std::nullopt},
      {Json(nullptr), std::nullopt},
  };
  // Integral doubles and signed decimal strings are accepted within the exact int64 range:
  // INT64_MIN parses, while one past INT64_MAX, a lone sign, trailing junk, fractions, a uint64
  // above the range, booleans and null all give nullopt.
  for (const auto& c : cases) EXPECT_EQ(json_integer(c.in), c.out) << c.in.dump();

  std::vector<GuiDoc> guis;
  Lenient<std::vector<GuiDoc>>::read(Json::parse(R"([{"name":"a","elements":[{"type":"slot"},{"type":"label"},{"type":"slot"}]},
                               {"name":"b","elements":[]}, {"name":"c"}, 7])"),
                                     guis);
  // Only elements whose type is "slot" are counted, so the label in "a" is skipped.
  EXPECT_EQ(gui_slot_count(guis, "a"), 2);
  EXPECT_EQ(gui_slot_count(guis, "b"), 0);
  // An unknown GUI and one without an "elements" field both fall back to 27, while an empty list
  // ("b") counts as 0.
  EXPECT_EQ(gui_slot_count(guis, "unknown"), 27);
  EXPECT_EQ(gui_slot_count(guis, "c"), 27);
  // The optional form tells a missing "elements" field apart from a real count by returning
  // nullopt where the plain form returns 27.
  EXPECT_EQ(gui_slot_count_opt(guis, "c"), std::nullopt);
  EXPECT_TRUE(in_custom_tab("gems", Json("custom:gems")));
  // The text after the "custom:" prefix must equal the tab name exactly; a name that only starts
  // with it does not match.
  EXPECT_FALSE(in_custom_tab("gems", Json("custom:gemstones")));
  EXPECT_EQ(custom_tab_name("custom:gems"), "gems");
}

TEST(Naming, TextureDimensionsNeverZeroOrAbsurd) {
  struct Case {
    Json in;
    int64_t out;
  } cases[] = {{Json(32), 32},         {Json(0), 64},
               {Json(-16), 64},        {Json(1e9), 64},
               {Json(1000000000), 64}, {Json(18446744073709551615ULL), 64},
               {Json("32"), 64},       {Json(), 64}};
  // Any value outside the accepted positive range falls back to the given default: zero,
  // negatives, 1e9 as a double or an integer, and uint64 max. Non-numbers fall back too, and a
  // numeric string is not parsed.
  for (const auto& c : cases) EXPECT_EQ(texture_dimension(c.in, 64), c.out) << c.in.dump();
}

TEST(Naming, BlockEntityTickKey) {
  struct Case {
    const char* be;
    const char* tick;
  } cases[] = {
      {R"({"hasTicker":true,"tickCode":"  count++;  "})", "count++;"},
      {R"({"hasTicker":false,"tickCode":"count++;"})", ""},
      {R"({"tick":"legacy();"})", "legacy();"},
      {R"({"hasTicker":true})", ""},
  };
  // Tick code is trimmed; hasTicker false yields empty even when code is present, the "tick" key
  // is read when there is no hasTicker, and hasTicker true without code yields empty.
  for (const auto& c : cases) EXPECT_EQ(block_entity_tick(read_lenient<BlockEntityDoc>(Json::parse(c.be))), c.tick) << c.be;
}

TEST(TextForms, NumbersAreShortestAndLocaleFree) {
  struct Case {
    double in;
    const char* out;
  } cases[] = {{2.0, "2"}, {1.5, "1.5"},        {0.1, "0.1"}, {0.35, "0.35"}, {1e6, "1000000"},
               {-2, "-2"}, {1e-7, "0.0000001"}, {-0.0, "0"},  {0.25, "0.25"}};
  // Output never uses an exponent (1e6 becomes "1000000", 1e-7 becomes "0.0000001"), integral
  // values drop the fraction, and negative zero prints as "0".
  for (const auto& c : cases) EXPECT_EQ(shortest_decimal(c.in), c.out) << c.in;
  EXPECT_EQ(fixed_decimal(0.6, 3), "0.600");
  // A negative value that rounds to zero prints without a minus sign.
  EXPECT_EQ(fixed_decimal(-0.00001, 4), "0.0000");
  EXPECT_EQ(fixed_decimal(-0.7853981, 4), "-0.7854");
}

TEST(TextForms, NamesEscapedPerLanguage) {
  const std::string name = "Bob's \"Mod\" \\ 1\n\x01";
  EXPECT_EQ(groovy_single_quoted(name), "Bob\\'s \"Mod\" \\\\ 1\\n\\u0001");
  EXPECT_EQ(toml_basic(name), "Bob's \\\"Mod\\\" \\\\ 1\\n\\u0001");
  EXPECT_EQ(java_string_content(name), "Bob's \\\"Mod\\\" \\\\ 1\\n\\001");
  // JSON output also adds the surrounding quotes.
  EXPECT_EQ(json_string(name), "\"Bob's \\\"Mod\\\" \\\\ 1\\n\\u0001\"");
  // A text that looks like a Java unicode escape must not become one.
  EXPECT_EQ(java_string_content("\\u0022"), "\\\\u0022");
}

TEST(Input, VersionTableAndDerivedNames) {
  struct Case {
    const char* doc;
    const char* mod_id;
    const char* main_class;
    const char* display;
    const char* forge;
    int java;
  } cases[] = {
      {"{}", "kilnworks_mod", "KilnworksMod", "Kilnworks Mod", "1.20.1-47.2.0", 17},
      {R"({"id":"My Mod!"})", "my_mod", "MyMod", "Kilnworks Mod", "1.20.1-47.2.0", 17},
      {R"({"modId":42,"id":"xy"})", "xy", "Xy", "Kilnworks Mod", "1.20.1-47.2.0", 17},
      // The loader takes only ^[a-z][a-z0-9_]{1,63}$.
      {R"({"modId":"x"})", "x_mod", "XMod", "Kilnworks Mod", "1.20.1-47.2.0", 17},
      {R"({"modId":"3d new"})", "mod_3d_new", "Mod3dNew", "Kilnworks Mod", "1.20.1-47.2.0", 17},
      // A class named like one of java.lang would hide it from the mod's code.
      {R"({"modId":"string"})", "string", "StringMod", "Kilnworks Mod", "1.20.1-47.2.0", 17},
      {R"({"modId":"Override"})", "override", "OverrideMod", "Kilnworks Mod", "1.20.1-47.2.0", 17},
      {R"({"modId":"a234567890123456789012345678901234567890123456789012345678901_3_x"})",
       "a234567890123456789012345678901234567890123456789012345678901_3",
       "A2345678901234567890123456789012345678901234567890123456789013", "Kilnworks Mod", "1.20.1-47.2.0", 17},
      {R"({"modId":"","id":"x"})", "kilnworks_mod", "KilnworksMod", "Kilnworks Mod", "1.20.1-47.2.0", 17},
      {R"({"modId":"ruby_tools","minecraftVersion":"1.21"})", "ruby_tools", "RubyTools", "Kilnworks Mod", "1.21-51.0.22", 21},
      {R"({"minecraftVersion":" 1.21"})", "kilnworks_mod", "KilnworksMod", "Kilnworks Mod", "1.20.1-47.2.0", 17},
      {R"({"minecraftVersion":"1.21.1"})", "kilnworks_mod", "KilnworksMod", "Kilnworks Mod", "1.20.1-47.2.0", 17},
      {R"({"minecraftVersion":"1.20.4","name":"N"})", "kilnworks_mod", "KilnworksMod", "N", "1.20.4-49.0.31", 17},
      {R"({"minecraftVersion":"1.19.4"})", "kilnworks_mod", "KilnworksMod", "Kilnworks Mod", "1.19.4-45.2.0", 17},
      {"[]", "kilnworks_mod", "KilnworksMod", "Kilnworks Mod", "1.20.1-47.2.0", 17},
  };
  for (const auto& c : cases) {
    Json doc = Json::parse(c.doc);
    // A missing or non-string modId falls back to "id", but an empty modId goes to the default
    // rather than to "id". A Minecraft version is used only on an exact match, so " 1.21" and
    // "1.21.1" get the 1.20.1 target. Here 1.21 selects Java 21, and a non-object document reads
    // as all defaults.
    auto p = read_project(doc);
    EXPECT_EQ(p.mod_id, c.mod_id) << c.doc;
    EXPECT_EQ(p.main_class, c.main_class) << c.doc;
    EXPECT_EQ(p.display_name, c.display) << c.doc;
    EXPECT_EQ(p.target->forge, c.forge) << c.doc;
    EXPECT_EQ(p.target->java, c.java) << c.doc;
  }
  Json doc = Json::parse(R"({"blocks":{"a":1},"items":[1,{"name":"x"}]})");
  auto p = read_project(doc);
  // A "blocks" value that is an object rather than an array reads as an empty list.
  EXPECT_EQ(p.blocks.size(), 0u);
  ASSERT_EQ(p.items.size(), 2u);
  EXPECT_FALSE(p.items[0].name);  // the non-object entry reads as {}
  EXPECT_EQ(p.items[1].name, "x");
}
