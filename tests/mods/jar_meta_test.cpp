/*
 * Tests the mod-metadata readers. parse_mods_toml takes fields from the first [[mods]] table of
 * mods.toml text and uses the top-level authors when that table has none. The small helpers
 * strip_placeholder, join_authors, fabric_icon_path and utf8_lossy are also checked. Most cases
 * are table-driven, and each failure message names its case.
 */
#include "mods/jar_meta.h"
#include "util/text.h"

#include <gtest/gtest.h>

namespace quor::mods {
namespace {

// Shaped like the standard Forge/NeoForge mod template: nearly every value is quoted and
// followed by a comment.
const char* kTemplateToml = R"(modLoader="javafml" #mandatory
loaderVersion="${loader_version_range}" #mandatory
license="MIT"
authors="Top Level Team" #optional
[[mods]] #mandatory
modId="JEI" #mandatory
version="${file.jarVersion}" #mandatory
displayName="Just Enough Items" #mandatory
logoFile="jei_logo.png" #optional
description='''
Item and recipe viewing.

  Keeps "quotes" and blank lines inside.
'''
[[dependencies.jei]] #optional
    modId="forge" #mandatory
    displayName="Not read"
)";

TEST(ModsToml, TemplateShapedFile) {
  auto t = parse_mods_toml(kTemplateToml);
  EXPECT_EQ(t.mod_id, "JEI");
  EXPECT_EQ(t.display_name, "Just Enough Items");
  // parse_mods_toml keeps a ${...} value as written; blanking such values is left to
  // strip_placeholder.
  EXPECT_EQ(t.version, "${file.jarVersion}");
  EXPECT_EQ(t.logo_file, "jei_logo.png");
  EXPECT_EQ(t.authors, "Top Level Team");  // the mod table has none
  // The long text is trimmed at both ends, so the newlines beside the ''' delimiters go while the
  // inner blank line, the indentation and the quotes stay.
  EXPECT_EQ(t.description, "Item and recipe viewing.\n\n  Keeps \"quotes\" and blank lines inside.");
}

TEST(ModsToml, LineRules) {
  // The expected display name and authors are compared as strings, and an empty string means the
  // field stays empty.
  struct Case {
    const char* what;
    const char* toml;
    const char* name;
    const char* authors;
  } cases[] = {
      {"only the first mod", "[[mods]]\ndisplayName=\"A\"\n[[mods]]\ndisplayName=\"B\"\n", "A", ""},
      {"keys before the table ignored", "displayName=\"Top\"\n[[mods]]\nauthors='x'\n", "", "x"},
      {"table header before mods skipped", "[meta]\n[[mods]]\ndisplayName = 'Quoted'\n", "Quoted", ""},
      {"later key wins", "[[mods]]\ndisplayName=\"A\"\ndisplayName=\"B\"\n", "B", ""},
      {"trailing comma", "[[mods]]\ndisplayName=\"A\",\n", "A", ""},
      {"escaped quote before comment", "[[mods]]\ndisplayName=\"Say \\\"hi\\\"\" # c\n", "Say \\\"hi\\\"", ""},
      {"bare value kept", "[[mods]]\ndisplayName=plain words # not a string\n", "plain words # not a string", ""},
      {"two strings are no comment", "[[mods]]\ndisplayName=\"a\" \"b\"\n", "a\" \"b", ""},
      {"one-line long text", "[[mods]]\ndisplayName=\"\"\"  Long  \"\"\"\n", "Long", ""},
      {"mod authors win", "authors=\"top\"\n[[mods]]\nauthors=\"mod\"\n", "", "mod"},
      {"crlf lines", "[[mods]]\r\ndisplayName=\"Win\" #x\r\n", "Win", ""},
      {"unclosed long text runs to the end", "[[mods]]\nauthors='''a\nb", "", "a\nb"},
  };
  for (const auto& c : cases) {
    auto t = parse_mods_toml(c.toml);
    EXPECT_EQ(t.display_name, c.name) << c.what;
    EXPECT_EQ(t.authors, c.authors) << c.what;
  }
}

TEST(JarMeta, SmallReaders) {
  // A value that is only a placeholder once trimmed becomes empty, while one with a placeholder
  // inside other text is returned unchanged.
  EXPECT_EQ(strip_placeholder("  ${file.jarVersion}"), "");
  EXPECT_EQ(strip_placeholder(" 1.2.3\n"), "1.2.3");
  EXPECT_EQ(strip_placeholder("1.0-${x}"), "1.0-${x}");

  auto authors = [](const char* json) {
    Json j = Json::parse(json);
    return join_authors(&j);
  };
  // Strings and objects with a string "name" are joined with ", ", and the number and the object
  // without a name are skipped.
  EXPECT_EQ(authors(R"(["a", {"name": "b"}, 3, {"contact": {}}])"), "a, b");
  EXPECT_EQ(authors(R"("Solo")"), "Solo");
  // For an object, the keys are taken in byte order (uppercase "Amy" before "zed") and the values
  // are ignored.
  EXPECT_EQ(authors(R"({"zed": "Owner", "Amy": "Dev"})"), "Amy, zed");
  EXPECT_EQ(authors("42"), "");
  EXPECT_EQ(join_authors(nullptr), "");

  auto icon = [](const char* json) {
    Json j = Json::parse(json);
    return fabric_icon_path(&j);
  };
  // Keys are read as pixel sizes and the largest wins: 128 beats 32 and 16.
  EXPECT_EQ(icon(R"({"16": "s.png", "128": "l.png", "32": "m.png"})"), "l.png");
  EXPECT_EQ(icon(R"({"x": "a.png", "0": "b.png"})"), "a.png");                // both read as 0: "x" sorts last
  EXPECT_EQ(icon(R"({"+64": "plus.png", "64": "plain.png"})"), "plain.png");  // equal sizes: last key in byte order
  // A key too large to read as a size does not win, so the key "1" is chosen.
  EXPECT_EQ(icon(R"({"99999999999": "overflow.png", "1": "one.png"})"), "one.png");
  // A chosen entry whose value is not a string gives no icon.
  EXPECT_EQ(icon(R"({"128": 5})"), std::nullopt);
  EXPECT_EQ(icon(R"("assets/icon.png")"), "assets/icon.png");
  EXPECT_EQ(icon("[]"), std::nullopt);

  // The invalid byte 0xFF becomes U+FFFD, encoded as EF BF BD, and the neighbouring bytes are
  // kept.
  EXPECT_EQ(util::utf8_lossy("a\xFF"
                             "b"),
            "a\xEF\xBF\xBD"
            "b");
}

}  // namespace
}  // namespace quor::mods
