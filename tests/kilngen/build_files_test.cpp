// The Gradle build and the metadata: statements the build must hold ("contains line"
// tables), the version rows, the heap size and display names that need escaping.
#include <gtest/gtest.h>

#include <sstream>

#include "gen_fixture.h"

using namespace kilntest;
using quor::testkit::slurp;

namespace {

// Only leading spaces are stripped, so indentation never matters. Tabs and trailing text are kept.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    auto b = l.find_first_not_of(' ');
    out.push_back(b == std::string::npos ? "" : l.substr(b));
  }
  return out;
}

// Each wanted line must appear as a whole line somewhere, and their order is not checked.
void expect_lines(const std::string& text, const std::vector<std::string>& want, const std::string& what) {
  auto lines = lines_of(text);
  for (const auto& w : want)
    EXPECT_NE(std::find(lines.begin(), lines.end(), w), lines.end()) << what << " lacks the line: " << w;
}

}  // namespace

// The first case leaves everything to defaults: version 1.20.1, Java 17, Forge 47.2.0 and
// ForgeGradle 5.1. In the second, version 1.21 moves all four together. Its description counts the
// two blocks, no items and one entity from the document's arrays.
TEST(BuildFiles, GradleBuildHoldsTheStatements) {
  struct Case {
    std::string doc;
    std::optional<uint32_t> ram;
    std::vector<std::string> build;
    std::vector<std::string> mods;
  } cases[] = {
      {R"({"modId":"ruby_tools","name":"Ruby Tools"})",
       std::nullopt,
       {"classpath group: 'net.minecraftforge.gradle', name: 'ForgeGradle', version: '5.1.+', changing: true",
        "id 'eclipse'",
        "id 'maven-publish'",
        "apply plugin: 'net.minecraftforge.gradle'",
        "apply plugin: 'java-library'",
        "version = '1.0.0'",
        "group = 'net.kilnworks.ruby_tools'",
        "archivesBaseName = 'ruby_tools'",
        "java.toolchain.languageVersion = JavaLanguageVersion.of(17)",
        "mappings channel: 'official', version: '1.20.1'",
        "workingDirectory project.file('run')",
        "property 'forge.logging.markers', 'REGISTRIES'",
        "property 'forge.logging.console.level', 'info'",
        "jvmArgs '-Xmx4G', '-Xms1G', '-Doshi.os.windows.commandTimeout=5000', '-Doshi.util.wmi.timeout=5000', "
        "'-XX:+UseG1GC'",
        "args '--username', 'KilnworksUser'",
        "args '--uuid', '12345678-1234-1234-1234-123456789012'",
        "ruby_tools {",
        "source sourceSets.main",
        "workingDirectory project.file('run-server')",
        "property 'forge.logging.console.level', 'debug'",
        "mavenCentral()",
        "minecraft 'net.minecraftforge:forge:1.20.1-47.2.0'",
        "tasks.withType(JavaCompile).configureEach { options.encoding = 'UTF-8' }",
        "'Specification-Title': 'Ruby Tools',",
        "'Specification-Vendor': 'Kilnworks',",
        "'Implementation-Title': project.name,",
        "'Implementation-Version': project.jar.archiveVersion,",
        "'Implementation-Timestamp': new Date().format(\"yyyy-MM-dd'T'HH:mm:ssZ\")"},
       {"displayName=\"Ruby Tools\"", "versionRange=\"[47.2.0,)\"", "versionRange=\"[1.20.1,1.21)\""}},
      {R"({"minecraftVersion":"1.21","blocks":[{"name":"a"},{"name":"b"}],"entities":[{}]})",
       6,
       {"classpath group: 'net.minecraftforge.gradle', name: 'ForgeGradle', version: '6.0.+', changing: true",
        "java.toolchain.languageVersion = JavaLanguageVersion.of(21)", "mappings channel: 'official', version: '1.21'",
        "minecraft 'net.minecraftforge:forge:1.21-51.0.22'",
        "jvmArgs '-Xmx6G', '-Xms1G', '-Doshi.os.windows.commandTimeout=5000', '-Doshi.util.wmi.timeout=5000', "
        "'-XX:+UseG1GC'"},
       {"loaderVersion=\"[47,)\"", "versionRange=\"[51.0.0,)\"", "versionRange=\"[1.21,1.22)\"",
        "description='''A mod created with Kilnworks. 2 blocks, 0 items, 1 entities.'''"}},
      // A quote, an apostrophe or a backslash in the name never ends a string early.
      {R"({"name":"Bob's \"Best\" \\ Mod"})",
       0,
       {"'Specification-Title': 'Bob\\'s \"Best\" \\\\ Mod',",
        "jvmArgs '-Xmx4G', '-Xms1G', "
        "'-Doshi.os.windows.commandTimeout=5000', "
        "'-Doshi.util.wmi.timeout=5000', '-XX:+UseG1GC'"},
       {"displayName=\"Bob's \\\"Best\\\" \\\\ Mod\""}},
  };
  for (const auto& c : cases) {
    quor::testkit::TempDir tmp;
    generate(tmp.path(), c.doc, c.ram);
    expect_lines(slurp(tmp.path() / "build.gradle"), c.build, c.doc);
    expect_lines(slurp(tmp.path() / "src/main/resources/META-INF/mods.toml"), c.mods, c.doc);
    // A missing or zero RAM value gives 4 GB, and 6 gives 6. That is the same figure as -Xmx in
    // the build's jvmArgs.
    const std::string heap = c.ram && *c.ram ? std::to_string(*c.ram) : "4";
    EXPECT_EQ(slurp(tmp.path() / "gradle.properties"), "org.gradle.jvmargs=-Xmx" + heap + "G\norg.gradle.daemon=false\n");
  }
}

TEST(BuildFiles, WrapperScriptAndProperties) {
  quor::testkit::TempDir tmp;
  // An empty document still gets the wrapper files.
  generate(tmp.path(), "{}");
  auto bat = slurp(tmp.path() / "gradlew.bat");
  // The batch file is written with LF line endings only.
  EXPECT_EQ(bat.find('\r'), std::string::npos);
  expect_lines(bat,
               {"@echo off", "setlocal", "echo Downloading Gradle Wrapper JAR...", "java -version >nul 2>&1",
                "echo Java not found! Please install Java 17+",
                "java -cp \"%GRADLE_WRAPPER_JAR%\" org.gradle.wrapper.GradleWrapperMain %*"},
               "gradlew.bat");
  EXPECT_NE(bat.find("/v7.6.0/gradle/wrapper/gradle-wrapper.jar"), std::string::npos);
  EXPECT_NE(bat.find("Invoke-WebRequest -UseBasicParsing"), std::string::npos);
  EXPECT_NE(bat.find("Get-FileHash -Algorithm SHA256"), std::string::npos);
  EXPECT_NE(bat.find("'Failed: ' + $_.Exception.Message"), std::string::npos);
  // The download goes to a side file, the checksum test reads that file, and only then does
  // it become the jar that runs: an interrupted download never leaves an unchecked jar.
  const auto npos = std::string::npos;
  EXPECT_NE(bat.find("set \"GRADLE_WRAPPER_PART=%GRADLE_WRAPPER_JAR%.part\""), npos);
  EXPECT_NE(bat.find("-OutFile $env:GRADLE_WRAPPER_PART }"), npos);
  EXPECT_EQ(bat.find("-OutFile $env:GRADLE_WRAPPER_JAR"), npos);
  EXPECT_NE(bat.find("-LiteralPath $env:GRADLE_WRAPPER_PART)"), npos);
  // The order is checksum, then the exit on a failed checksum, then the move, then the run.
  const auto move = bat.find("move /y \"%GRADLE_WRAPPER_PART%\" \"%GRADLE_WRAPPER_JAR%\"");
  ASSERT_NE(move, npos);
  EXPECT_LT(bat.find("Get-FileHash"), move);
  EXPECT_LT(bat.find("exit /b 1", bat.find("failed its checksum test")), move);
  EXPECT_LT(move, bat.find("GradleWrapperMain"));

  // The wrapper properties are six lines in a fixed order.
  auto props = lines_of(slurp(tmp.path() / "gradle/wrapper/gradle-wrapper.properties"));
  ASSERT_EQ(props.size(), 6u);
  EXPECT_EQ(props[0], "distributionBase=GRADLE_USER_HOME");
  EXPECT_EQ(props[1], "distributionPath=wrapper/dists");
  // The colon after https is escaped, as the properties format needs.
  EXPECT_EQ(props[2].rfind("distributionUrl=https\\://", 0), 0u);
  EXPECT_NE(props[2].find("/distributions/gradle-7.6-bin.zip"), std::string::npos);
  EXPECT_EQ(props[3], "zipStoreBase=GRADLE_USER_HOME");
  EXPECT_EQ(props[4], "zipStorePath=wrapper/dists");
  EXPECT_EQ(props[5].rfind("distributionSha256Sum=", 0), 0u);
  // 22 is the length of "distributionSha256Sum=" and 64 is the count of hex digits in a SHA-256
  // sum.
  EXPECT_EQ(props[5].size(), 22u + 64u);
}
