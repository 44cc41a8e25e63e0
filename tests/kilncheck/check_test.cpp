/*
 * Tests the system requirements check: reading the Java version from the first line Java writes to
 * standard error, and the Gradle version from the first line starting "Gradle ". The last test
 * runs the whole command through quorctl, first with fake java and gradle on PATH, then with an
 * empty PATH.
 */
#include <gtest/gtest.h>

#include "kilncheck/check.h"
#include "kit/quorctl.h"
#include "kit/scoped.h"
#include "kit/temp_home.h"

namespace quor::kilncheck {
namespace {

namespace fs = std::filesystem;

// Only the first line is read. If it holds no version phrase the answer is nullopt, as the row
// starting "Picked up" shows. A phrase without a quote gives "unknown", and an unclosed quote
// takes the rest of the line. A trailing CR is not kept, and a byte that is not valid UTF-8
// becomes the replacement character.
TEST(SysCheck, JavaVersionFromTheFirstErrorLine) {
  struct Case {
    std::string err;
    std::optional<std::string> want;
  } cases[] = {
      {"openjdk version \"21.0.2\" 2024-01-16\nOpenJDK Runtime Environment\n", "21.0.2"},
      {"java version \"1.8.0_401\"\r\nJava(TM) SE Runtime", "1.8.0_401"},
      {"Picked up _JAVA_OPTIONS: -Xmx1g\nopenjdk version \"17\"\n", std::nullopt},
      {"openjdk version 21\n", "unknown"},
      {"openjdk version \"", "unknown"},
      {"openjdk version \"\" x", ""},
      {"openjdk version \"21.0.2", "21.0.2"},
      {"", std::nullopt},
      {"openjdk version \"2\xff\"", "2\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    EXPECT_EQ(java_version_of(c.err), c.want);
  }
}

TEST(SysCheck, GradleVersionFromTheFirstGradleLine) {
  EXPECT_EQ(gradle_version_of("\n------------------------------------------------------------\r\nGradle 8.5\r\n"
                              "------------------------------------------------------------\nGradle 9"),
            "8.5");
  // The line must start with "Gradle ": a mention inside a sentence does not count.
  EXPECT_EQ(gradle_version_of("Welcome to Gradle 8.5!\n"), std::nullopt);
  EXPECT_EQ(gradle_version_of(""), std::nullopt);
}

// Fake tools first on PATH: each prints what a real one prints and exits with a code that
// does not matter.
TEST(SysCheck, ThroughQuorctlWithFakeToolsAndWithNone) {
  testkit::TempHome home;
  testkit::TempDir bin;
  auto tool = [&](const char* name, const std::string& body) {
    testkit::spit(bin.path() / name, "#!/bin/sh\n" + body);
    fs::permissions(bin.path() / name, fs::perms::owner_all);
  };
  // Java writes to standard error and exits 1 here, and it is still found.
  tool("java", "echo 'openjdk version \"21.0.2\" 2024-01-16' >&2\necho 'OpenJDK Runtime' >&2\nexit 1\n");
  tool("gradle", "echo\necho '------'\necho 'Gradle 8.5'\n");
  // PATH holds only the fake folder, so no real tool can answer.
  auto run = testkit::run_quorctl(home.path(), "check_system_requirements", "", {{"PATH", bin.path().string()}});
  ASSERT_EQ(run.status, 0) << run.answer;
  Json r = run.answer["ok"];
  const std::string keys_in_order = R"({"java_installed":true,"java_version":"21.0.2","gradle_installed":true,)"
                                    R"("gradle_version":"8.5","platform":"linux","available_memory":)";
  // Only the prefix is compared: the key order is fixed by the code, not sorted, and the memory
  // value varies from machine to machine.
  EXPECT_EQ(r.dump().substr(0, keys_in_order.size()), keys_in_order);
  EXPECT_GT(r["available_memory"].get<uint64_t>(), 0u);

  testkit::TempDir empty;
  // An empty PATH finds neither tool, so both flags are false and both versions null.
  run = testkit::run_quorctl(home.path(), "check_system_requirements", "", {{"PATH", empty.path().string()}});
  r = run.answer["ok"];
  EXPECT_EQ(r["java_installed"], false);
  EXPECT_EQ(r["java_version"], nullptr);
  EXPECT_EQ(r["gradle_installed"], false);
  EXPECT_EQ(r["gradle_version"], nullptr);
}

}  // namespace
}  // namespace quor::kilncheck
