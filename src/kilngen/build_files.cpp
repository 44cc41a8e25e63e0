// The Gradle build of a generated mod and its metadata files.
#include <string>

#include "base/endpoints.h"
#include "kilngen/steps.h"
#include "kilngen/template.h"
#include "kilngen/text.h"

namespace quor::kilngen {

namespace {

// The generated build reaches three outside services; like every address of the launcher they
// come from the endpoints table, so tests point a generated project at local fakes.
std::string forge_maven() { return base::endpoint_url("forge-maven", "https://maven.minecraftforge.net"); }
// The address the endpoints table gives under "gradle-wrapper", with the shown default passed
// along. Both gradlew scripts fetch the wrapper jar from here and compare it with
// kWrapperJarSha256, so an address that serves any other jar makes every first run stop at the
// checksum test.
std::string wrapper_jar_url() {
  return base::endpoint_url("gradle-wrapper",
                            "https://raw.githubusercontent.com/gradle/gradle/v7.6.0/gradle/wrapper/gradle-wrapper.jar");
}
// A properties file writes the colon after the scheme as "\:".
std::string distribution_url() {
  // Gradle reads this address from gradle-wrapper.properties, together with kDistributionSha256,
  // when it fetches its distribution.
  std::string url = base::endpoint_url("gradle-distributions",
                                       "https://services.gradle.org/distributions/gradle-7.6-bin.zip");
  if (auto colon = url.find(':'); colon != std::string::npos) url.insert(colon, "\\");
  return url;
}
// Published SHA-256 of the Gradle 7.6 wrapper jar and of gradle-7.6-bin.zip.
constexpr const char* kWrapperJarSha256 = "c5a643cf80162e665cc228f7b16f343fef868e47d3a4836f62e18b7e17ac018a";
// Each checksum is written literally into the generated files and belongs to one artifact, so it
// must change together with the default address it checks.
constexpr const char* kDistributionSha256 = "7ba68c54029790ab444b39d7e293d3236b2632631fb5f2e012bb28b4ff669e4b";

// Written as is to run/config/fml.toml; unlike the templates below, it has no slots to fill.
constexpr const char* kFmlToml =
    "earlyWindowControl = true\n"
    "earlyWindowProvider = \"fmlearlywindow\"\n"
    "earlyWindowWidth = 854\n"
    "earlyWindowHeight = 480\n"
    "earlyWindowFBScale = 1\n"
    "earlyWindowMaximized = false\n"
    "earlyWindowSkipGLVersions = []\n"
    "earlyWindowSquir = false\n"
    "versionCheck = true\n"
    "defaultConfigPath = \"defaultconfigs\"\n"
    "disableOptimizedDFU = true\n"
    "maxThreads = -1\n";

// The download and the checksum test read the jar path from the environment, so a project
// folder with a quote or parenthesis in its name cannot break the commands. The jar is
// fetched to a side file and takes its place only after the checksum test, so an interrupted
// or forged download never becomes the jar the next run starts.
constexpr std::string_view kGradlewBat = R"T(@echo off
setlocal
set "GRADLE_WRAPPER_DIR=%~dp0gradle\wrapper"
set "GRADLE_WRAPPER_JAR=%GRADLE_WRAPPER_DIR%\gradle-wrapper.jar"
set "GRADLE_WRAPPER_PART=%GRADLE_WRAPPER_JAR%.part"
set "GRADLE_WRAPPER_PROPERTIES=%GRADLE_WRAPPER_DIR%\gradle-wrapper.properties"
if not exist "%GRADLE_WRAPPER_DIR%" mkdir "%GRADLE_WRAPPER_DIR%"
if not exist "%GRADLE_WRAPPER_JAR%" (
    echo Downloading Gradle Wrapper JAR...
    if exist "%GRADLE_WRAPPER_PART%" del /f /q "%GRADLE_WRAPPER_PART%"
    powershell -NoProfile -ExecutionPolicy Bypass -Command "try { Invoke-WebRequest -UseBasicParsing -Uri '{{jar_url}}' -OutFile $env:GRADLE_WRAPPER_PART } catch { Write-Host ('Failed: ' + $_.Exception.Message); exit 1 }"
    if errorlevel 1 (
        if exist "%GRADLE_WRAPPER_PART%" del /f /q "%GRADLE_WRAPPER_PART%"
        exit /b 1
    )
    powershell -NoProfile -ExecutionPolicy Bypass -Command "if ((Get-FileHash -Algorithm SHA256 -LiteralPath $env:GRADLE_WRAPPER_PART).Hash -ne '{{jar_sha256}}') { exit 1 }"
    if errorlevel 1 (
        echo Gradle Wrapper JAR failed its checksum test and was deleted.
        del /f /q "%GRADLE_WRAPPER_PART%"
        exit /b 1
    )
    move /y "%GRADLE_WRAPPER_PART%" "%GRADLE_WRAPPER_JAR%" >nul
    if errorlevel 1 exit /b 1
)
java -version >nul 2>&1
if errorlevel 1 (
    echo Java not found! Please install Java 17+
    exit /b 1
)
java -cp "%GRADLE_WRAPPER_JAR%" org.gradle.wrapper.GradleWrapperMain %*
)T";

// The same steps for POSIX hosts, where gradlew.bat cannot run. The jar is fetched to a
// side file and checked before it takes its place, so an unchecked jar never runs.
constexpr std::string_view kGradlewSh = R"T(#!/bin/sh
APP_HOME=$(cd "$(dirname "$0")" && pwd -P) || exit 1
WRAPPER_DIR="$APP_HOME/gradle/wrapper"
WRAPPER_JAR="$WRAPPER_DIR/gradle-wrapper.jar"
mkdir -p "$WRAPPER_DIR" || exit 1
if [ ! -f "$WRAPPER_JAR" ]; then
    echo "Downloading Gradle Wrapper JAR..."
    if ! curl -fsSL -o "$WRAPPER_JAR.part" '{{jar_url}}'; then
        rm -f "$WRAPPER_JAR.part"
        echo "Failed: the Gradle Wrapper JAR could not be downloaded"
        exit 1
    fi
    if [ "$(sha256sum "$WRAPPER_JAR.part" | cut -d ' ' -f 1)" != '{{jar_sha256}}' ]; then
        rm -f "$WRAPPER_JAR.part"
        echo "Gradle Wrapper JAR failed its checksum test and was deleted."
        exit 1
    fi
    mv -f "$WRAPPER_JAR.part" "$WRAPPER_JAR" || exit 1
fi
if ! java -version >/dev/null 2>&1; then
    echo "Java not found! Please install Java 17+"
    exit 1
fi
exec java -cp "$WRAPPER_JAR" org.gradle.wrapper.GradleWrapperMain "$@"
)T";

// {{url}} takes distribution_url() with its escaped colon, and {{sha256}} takes
// kDistributionSha256, which the wrapper compares with the zip it downloads.
constexpr std::string_view kWrapperProperties = R"T(distributionBase=GRADLE_USER_HOME
distributionPath=wrapper/dists
distributionUrl={{url}}
zipStoreBase=GRADLE_USER_HOME
zipStorePath=wrapper/dists
distributionSha256Sum={{sha256}}
)T";

// {{title}} sits inside Groovy single quotes, which is why build_gradle_text passes it through
// groovy_single_quoted. {{mod_id}} appears bare, as the group suffix and as the name of a block in
// runs, and {{forge_maven}} appears in both repository lists. {{heap}} sets the client run's -Xmx
// in gigabytes.
constexpr std::string_view kBuildGradle = R"T(
buildscript {
    repositories {
        maven { url = '{{forge_maven}}' }
        mavenCentral()
    }
    dependencies {
        classpath group: 'net.minecraftforge.gradle', name: 'ForgeGradle', version: '{{forge_gradle}}', changing: true
    }
}

plugins {
    id 'eclipse'
    id 'maven-publish'
}

apply plugin: 'net.minecraftforge.gradle'
apply plugin: 'java-library'

version = '1.0.0'
group = 'net.kilnworks.{{mod_id}}'
archivesBaseName = '{{mod_id}}'

java.toolchain.languageVersion = JavaLanguageVersion.of({{java}})

minecraft {
    mappings channel: 'official', version: '{{minecraft}}'

    runs {
        client {
            workingDirectory project.file('run')
            property 'forge.logging.markers', 'REGISTRIES'
            property 'forge.logging.console.level', 'info'
            jvmArgs '-Xmx{{heap}}G', '-Xms1G', '-Doshi.os.windows.commandTimeout=5000', '-Doshi.util.wmi.timeout=5000', '-XX:+UseG1GC'
            args '--username', 'KilnworksUser'
            args '--uuid', '12345678-1234-1234-1234-123456789012'
            mods {
                {{mod_id}} {
                    source sourceSets.main
                }
            }
        }

        server {
            workingDirectory project.file('run-server')
            property 'forge.logging.markers', 'REGISTRIES'
            property 'forge.logging.console.level', 'debug'
            mods {
                {{mod_id}} {
                    source sourceSets.main
                }
            }
        }
    }
}

repositories {
    maven { url = '{{forge_maven}}' }
    mavenCentral()
}

dependencies {
    minecraft 'net.minecraftforge:forge:{{forge}}'
}

tasks.withType(JavaCompile).configureEach { options.encoding = 'UTF-8' }

jar {
    manifest {
        attributes([
            'Specification-Title': '{{title}}',
            'Specification-Vendor': 'Kilnworks',
            'Specification-Version': '1',
            'Implementation-Title': project.name,
            'Implementation-Version': project.jar.archiveVersion,
            'Implementation-Vendor': 'Kilnworks',
            'Implementation-Timestamp': new Date().format("yyyy-MM-dd'T'HH:mm:ssZ")
        ])
    }
}
)T";

// {{display_name}} sits inside a TOML basic string and so is escaped with toml_basic. The counts
// sit inside a literal ''' string. The trailing blank line keeps the dependency tables that follow
// apart from the mod table.
constexpr std::string_view kModsToml = R"T(modLoader="javafml"
loaderVersion="[47,)"
license="MIT"

[[mods]]
modId="{{mod_id}}"
version="1.0.0"
displayName="{{display_name}}"
authors="Kilnworks User"
description='''A mod created with Kilnworks. {{blocks}} blocks, {{items}} items, {{entities}} entities.'''

)T";

// One table per dependency of the mod, always mandatory, unordered and on both sides. Its own
// trailing blank line separates one table from the next.
constexpr std::string_view kModsTomlDependency = R"T([[dependencies.{{mod_id}}]]
modId="{{dependency}}"
mandatory=true
versionRange="{{range}}"
ordering="NONE"
side="BOTH"

)T";

}  // namespace

// p.target is dereferenced without a test, so the project must have a target before this runs. ram
// is in gigabytes: a ram of 4 puts '-Xmx4G' in the client run's jvmArgs.
std::string build_gradle_text(const Project& p, uint32_t ram) {
  const auto& t = *p.target;
  const auto maven = forge_maven();
  return fill(kBuildGradle, {{"forge_maven", maven},
                             {"forge_gradle", t.forge_gradle},
                             {"mod_id", p.mod_id},
                             {"java", std::to_string(t.java)},
                             {"minecraft", t.minecraft},
                             {"heap", std::to_string(ram)},
                             {"forge", t.forge},
                             {"title", groovy_single_quoted(p.display_name)}});
}

// The description counts the project's lists as they stand: 2 blocks, 3 items and no entities give
// "2 blocks, 3 items, 0 entities.".
std::string mods_toml_text(const Project& p) {
  const auto& t = *p.target;
  std::string s = fill(kModsToml, {{"mod_id", p.mod_id},
                                   {"display_name", toml_basic(p.display_name)},
                                   {"blocks", std::to_string(p.blocks.size())},
                                   {"items", std::to_string(p.items.size())},
                                   {"entities", std::to_string(p.entities.size())}});
  // Forge first, then Minecraft, each with the version range its target gives; the pair holds a
  // pointer so the range string is not copied for the loop.
  for (auto [dep, range] : {std::pair{"forge", &t.forge_range}, std::pair{"minecraft", &t.minecraft_range}})
    s += fill(kModsTomlDependency, {{"mod_id", p.mod_id}, {"dependency", dep}, {"range", *range}});
  return s;
}

// The paths are relative to the writer's root, and each folder is made before the first file
// inside it. Both launch scripts are written on every host, so the generated project builds on
// Windows and on POSIX alike.
void write_build_files(TreeWriter& w, const Project& p, uint32_t ram) {
  const std::string kBuild = "Kilnworks build";
  w.make_dirs("gradle/wrapper", "Failed to create gradle dir: ");
  w.write("build.gradle", build_gradle_text(p, ram), "Failed to write build.gradle: ", kBuild);
  // Matches the client heap in build.gradle: a ram of 4 gives "org.gradle.jvmargs=-Xmx4G". The
  // daemon is switched off, so no Gradle process stays behind after a build.
  w.write("gradle.properties", "org.gradle.jvmargs=-Xmx" + std::to_string(ram) + "G\norg.gradle.daemon=false\n",
          "Failed to write gradle.properties: ", kBuild);
  w.make_dirs("run/config", "Failed to create config dir: ");
  w.write("run/config/fml.toml", kFmlToml, "Failed to write fml.toml: ", kBuild);
  const auto url = wrapper_jar_url();
  // One pair of slots for both scripts, so both download from the same address and test the same
  // checksum.
  const Slot jar_url{"jar_url", url}, jar_sha256{"jar_sha256", kWrapperJarSha256};
  w.write("gradlew.bat", fill(kGradlewBat, {jar_url, jar_sha256}), "Failed to create gradlew: ", kBuild);
  w.write("gradlew", fill(kGradlewSh, {jar_url, jar_sha256}), "Failed to create gradlew: ", kBuild);
  w.write("gradle/wrapper/gradle-wrapper.properties",
          fill(kWrapperProperties, {{"url", distribution_url()}, {"sha256", kDistributionSha256}}),
          "Failed to create gradle-wrapper.properties: ", kBuild);
}

// The mods.toml counts and names come from the same project the build files were made from.
void write_metadata_files(TreeWriter& w, const Project& p) {
  const std::string kMeta = "Kilnworks metadata";
  w.make_dirs("src/main/resources/META-INF", "Failed to create META-INF dir: ");
  w.write("src/main/resources/META-INF/mods.toml", mods_toml_text(p), "Failed to write mods.toml: ", kMeta);
  // The description is fixed, and pack_format is written as 15 whatever the project's target.
  w.write("src/main/resources/pack.mcmeta", R"({"pack":{"description":"Generated by Kilnworks","pack_format":15}})",
          "Failed to write pack.mcmeta: ", kMeta);
  // The same two timeouts of 5000 that the client run passes as -D flags in build.gradle; here
  // they are given to the library through its properties file.
  w.write("src/main/resources/oshi.properties", "oshi.os.windows.commandTimeout=5000\noshi.util.wmi.timeout=5000\n",
          "Failed to write oshi.properties: ", kMeta);
}

}  // namespace quor::kilngen
