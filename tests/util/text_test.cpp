#include <gtest/gtest.h>

#include "util/text.h"

namespace quor::util {
namespace {

TEST(Base64, StandardVectorsWithEveryPaddingAndHighBytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\x89PNG\r\n\x1a\n", 8), "iVBORw0KGgo="},
      {"\xff\xfe\xfb", "//77"},  // the two last digits of the alphabet
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(base64(in), want) << want;
}

// Two kinds of white space: ASCII only for formats that define only it, Unicode's for typed text.
TEST(TextHelpers, TrimAndLowerKeepTheirOwnKindOfCharacters) {
  const std::string nbsp = "\xC2\xA0", ideographic = "\xE3\x80\x80";
  EXPECT_EQ(trim_ascii(" \t\r\n\f\vword w\v "), "word w");
  EXPECT_EQ(trim_ascii(nbsp + "x" + nbsp), nbsp + "x" + nbsp);
  EXPECT_EQ(trim_ascii(" \n "), "");
  EXPECT_EQ(trim_unicode(nbsp + " x y\t" + ideographic), "x y");
  EXPECT_EQ(trim_unicode_start(ideographic + " x "), "x ");
  EXPECT_EQ(trim_unicode(ideographic), "");
  // Trimming stops at a byte that is no UTF-8 rather than eating into it.
  EXPECT_EQ(trim_unicode(" \xff x \xC2"), "\xff x \xC2");
  EXPECT_EQ(lower_ascii("ÄRGER Mod.JAR"), "Ärger mod.jar");
  EXPECT_EQ(lower_unicode("ÄRGER Mod"), "ärger mod");
  EXPECT_TRUE(equal_ignoring_ascii_case("Content-Type", "content-TYPE"));
  EXPECT_FALSE(equal_ignoring_ascii_case("Ärger", "ärger"));
  EXPECT_FALSE(equal_ignoring_ascii_case("saves", "saves2"));
}

TEST(Base64, DataUrlDecoderToleratesWhatDocumentsCarry) {
  struct Case {
    const char* in;
    std::optional<std::string> out;
  } cases[] = {
      {"", std::nullopt},
      {"QUJD", std::nullopt},  // no comma: nothing
      {"data:image/png;base64,", std::string()},
      {"data:image/png;base64,QUJD", std::string("ABC")},
      {"data:x,QUI=", std::string("AB")},
      {"data:x,QQ==", std::string("A")},
      {"data:x,Q=Q=", std::string("A")},  // padding anywhere is dropped
      {"data:x,QU\r\nJ D", std::string("ABC")},
      {"data:x,QUJDR", std::string("ABC\x44", 4)},  // one trailing character still yields a byte
      {"data:x,QU\tJD", std::nullopt},              // a tab is not skipped
      {"data:x,QUJD-_", std::nullopt},              // URL-safe letters are outside the alphabet
      {"data:x,QUJ\xC3\xA9", std::nullopt},         // non-ASCII
      {"data:x,QUJD,QUJD", std::nullopt},           // only the first comma separates
      {",////", std::string("\xFF\xFF\xFF", 3)},
      {"a,====", std::string()},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_data_url(c.in), c.out) << c.in;
}

TEST(TextHelpers, Utf8CheckAndPieces) {
  EXPECT_TRUE(is_valid_utf8("gr\xc3\xbc\xc3\x9f"));
  EXPECT_FALSE(is_valid_utf8("caf\xc3"));
  EXPECT_FALSE(is_valid_utf8("\xed\xa0\x80"));  // a surrogate
  EXPECT_EQ(split_chars("aäbcö", 2), (std::vector<std::string>{"aä", "bc", "ö"}));
  EXPECT_TRUE(split_chars("", 80).empty());
}

}  // namespace
}  // namespace quor::util
