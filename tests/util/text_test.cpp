#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/json.h"
#include "kit/temp_home.h"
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

// Every pair of digits the encoder looks up (each 12-bit value) comes back as it went in, and
// the appending form writes after what the text already holds, as a data URI's prefix.
TEST(Base64, EveryDigitPairRoundTripsAndAppendsAfterAPrefix) {
  std::string bytes;
  for (uint32_t v = 0; v < 4096; v += 2) {  // two 12-bit values per three bytes
    const uint32_t w = (v << 12) | (v + 1);
    bytes += {static_cast<char>(w >> 16), static_cast<char>(w >> 8), static_cast<char>(w)};
  }
  std::string uri = "data:image/png;base64,";
  base64_append(uri, bytes);
  ASSERT_EQ(uri.size(), 22 + bytes.size() / 3 * 4);
  const auto back = decode_data_url(uri);
  ASSERT_TRUE(back.has_value()) << uri.substr(0, 80);
  EXPECT_TRUE(*back == bytes) << "the first wrong byte is at "
                              << std::mismatch(back->begin(), back->end(), bytes.begin(), bytes.end()).first - back->begin();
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
}

// Names and digests that protocols compare without case: ASCII letters only, never a prefix.
TEST(TextHelpers, EqualIgnoringAsciiCase) {
  struct Case {
    std::string a, b;
    bool equal;
  };
  const Case cases[] = {
      {"abcdef01", "ABCDEF01", true},
      {"Content-Type", "content-TYPE", true},
      {"abcdef01", "abcdef0", false},  // different length never matches
      {"saves", "saves2", false},
      {"abcdef01", "abcdef02", false},
      {"", "", true},
      {"\xc3\xa4", "\xc3\x84", false},  // non-ASCII letters are not folded
      {"@", "`", false},                // the bytes beside "A" and "Z" are no letters
      {"[", "{", false},
  };
  for (const auto& c : cases) EXPECT_EQ(equal_ignoring_ascii_case(c.a, c.b), c.equal) << c.a << " vs " << c.b;
}

// Character classes that no C locale can widen, on every byte value.
TEST(TextHelpers, AsciiClassesCoverExactlyTheirBytes) {
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    EXPECT_EQ(is_ascii_digit(c), b >= '0' && b <= '9') << b;
    EXPECT_EQ(is_ascii_alpha(c), (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z')) << b;
    EXPECT_EQ(is_ascii_hex_digit(c), std::string_view("0123456789abcdefABCDEF").find(c) != std::string_view::npos && b != 0)
        << b;
    EXPECT_EQ(to_ascii_upper(to_ascii_lower(c)), is_ascii_alpha(c) ? to_ascii_upper(c) : c) << b;
  }
  EXPECT_FALSE(all_ascii("", is_ascii_digit<char>));
  EXPECT_TRUE(all_ascii("0719", is_ascii_digit<char>));
  EXPECT_FALSE(all_ascii("07\xd9\xa1", is_ascii_digit<char>));  // an Arabic-Indic digit is none
  EXPECT_EQ(upper_ascii("äb-c"), "äB-C");
}

TEST(TextHelpers, SplitAndJoin) {
  using V = std::vector<std::string_view>;
  const std::pair<std::string_view, V> pieces[] = {
      {"a::b", {"a", "", "b"}},
      {"", {""}},
      {":", {"", ""}},
      {"1.20.1", {"1", "20", "1"}},
  };
  for (const auto& [in, want] : pieces) {
    EXPECT_EQ(split(in, in.find('.') != std::string_view::npos ? '.' : ':'), want) << in;
  }
  const std::pair<std::string_view, V> lines[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"\n", {""}},
      {"a\r\nb\n\nc", {"a", "b", "", "c"}},
      {"a\r", {"a"}},                    // the last line's carriage return goes too
      {"a\r\r\nb\rc", {"a\r", "b\rc"}},  // only the one before the line feed
  };
  for (const auto& [in, want] : lines) EXPECT_EQ(split_lines(in), want) << in;
  EXPECT_EQ(join(std::vector<std::string>{"a", "", "b"}, ", "), "a, , b");
  EXPECT_EQ(join(V{}, ", "), "");
  EXPECT_EQ(join(V{"x"}, "::"), "x");
}

TEST(TextHelpers, Hexadecimal) {
  EXPECT_EQ(hex_encode(std::string("\x00\x7f\x80\xff", 4)), "007f80ff");
  EXPECT_EQ(hex_encode(""), "");
  const std::pair<std::string_view, std::optional<std::string>> decoded[] = {
      {"", std::string()},   {"007F80ff", std::string("\x00\x7f\x80\xff", 4)},
      {"abc", std::nullopt},  // odd length
      {"0g", std::nullopt},  {"+1", std::nullopt},
      {" 01", std::nullopt},
  };
  for (const auto& [in, want] : decoded) EXPECT_EQ(hex_decode(in), want) << in;
  const std::pair<std::string_view, std::optional<uint32_t>> numbers[] = {
      {"FF8000", 0xFF8000u}, {"ffffffff", 0xFFFFFFFFu},   {"0", 0u},
      {"", std::nullopt},    {"123456789", std::nullopt}, {"+1", std::nullopt},
      {"-1", std::nullopt},  {"1 ", std::nullopt},
  };
  for (const auto& [in, want] : numbers) EXPECT_EQ(parse_hex_u32(in), want) << in;
}

// The cases the page's decodeDataUrl runs too, and holds against the browser's own reading
// (web/kilnworks/src/lib/export/png.test.ts): an image reads alike in the studio, in Run's
// mod and in the export.
TEST(Base64, DataUrlsReadAsTheBrowserReadsThem) {
  const Json table = parse_strict(testkit::slurp(std::filesystem::path(QUOR_SOURCE_DIR) / "tests/kilnworks/data_urls.json"));
  ASSERT_FALSE(table.at("cases").empty());
  for (const auto& c : table.at("cases")) {
    const auto url = c.at("url").get<std::string>();
    const auto want = c.at("hex").is_null() ? std::nullopt : hex_decode(c.at("hex").get<std::string>());
    EXPECT_EQ(decode_data_url(url), want) << url;
  }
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
