#include "util/file_names.h"

#include <gtest/gtest.h>

#include "kit/scoped.h"

namespace quor::util {
namespace {

TEST(FileNames, FoldedAsWindowsComparesThem) {
  struct Case {
    const char* a;
    const char* b;
    bool same;  // one file on Windows
  } cases[] = {
      {"Foo.jar", "foo.jar", true},
      {"mods/Alpha.JAR", "MODS/alpha.jar", true},
      {"\xC3\x84rger", "\xC3\xA4rger", true},          // Ärger, ärger
      {"\xCE\xA3\xCE\xB9", "\xCF\x83\xCE\x99", true},  // Σι, σΙ
      {"stra\xC3\x9F"
       "e",
       "STRASSE", false},                               // ß has no simple upper case
      {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8", false},  // Deseret: outside the BMP, case kept
      {"a.jar", "a.jar ", false},
      {"caf\xE9", "CAF\xE9", true},  // a stray byte stays as it is
      // Variants whose capital is another letter's: Windows' table keeps them apart.
      {"\xCF\x82.jar", "\xCF\x83.jar", false},  // final sigma, sigma
      {"\xCF\x82.jar", "\xCE\xA3.jar", false},  // final sigma, capital sigma
      {"\xC5\xBF.jar", "S.jar", false},         // long s, S
      {"\xC5\xBF.jar", "s.jar", false},         // long s, s
      {"\xC2\xB5.jar", "\xCE\x9C.jar", false},  // micro sign, capital mu
      {"\xC4\xB1.jar", "I.jar", false},         // dotless i, I
      {"\xCE\xBC.jar", "\xCE\x9C.jar", true},   // mu, capital mu
  };
  for (const auto& c : cases) EXPECT_EQ(fold_file_name(c.a) == fold_file_name(c.b), c.same) << c.a << " / " << c.b;
}

TEST(FileNames, SameNameFollowsTheSystemAndTheSeam) {
  platform::set_file_names_ignore_case(false);
  EXPECT_FALSE(same_file_name("Sodium.jar", "sodium.jar"));
  EXPECT_NE(file_name_key("Sodium.jar"), file_name_key("sodium.jar"));
  platform::set_file_names_ignore_case(std::nullopt);
  {
    testkit::NamesAsOnWindows windows;
    EXPECT_TRUE(same_file_name("Sodium.jar", "sodium.jar"));
    EXPECT_EQ(file_name_key("Sodium.jar"), file_name_key("sodium.jar"));
    EXPECT_FALSE(same_file_name("sodium.jar", "sodium-2.jar"));
  }
  EXPECT_TRUE(same_file_name("a.jar", "a.jar"));
}

TEST(FileNames, DuplicatesAreFoundWhateverTheSystem) {
  platform::set_file_names_ignore_case(false);
  auto dup = case_duplicate({"mods/Foo.jar", "config/a.toml", "mods/foo.jar", "mods/FOO.jar"});
  ASSERT_TRUE(dup);
  EXPECT_EQ(dup->first, "mods/Foo.jar");
  EXPECT_EQ(dup->second, "mods/foo.jar");
  EXPECT_TRUE(case_duplicate({"a", "a"}));
  EXPECT_FALSE(case_duplicate({"mods/a.jar", "config/a.jar", "Mods/b.jar"}));
  EXPECT_FALSE(case_duplicate({}));
  platform::set_file_names_ignore_case(std::nullopt);
}

}  // namespace
}  // namespace quor::util
