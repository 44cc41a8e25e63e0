// The Gradle build of a generated mod and its metadata files.
#include <string>

#include "kilngen/steps.h"
#include "kilngen/text.h"

namespace quor::kilngen {

namespace {

constexpr const char* kForgeMaven = "https://maven.minecraftforge.net";
constexpr const char* kWrapperJarUrl =
    "https://raw.githubusercontent.com/gradle/gradle/v7.6.0/gradle/wrapper/gradle-wrapper.jar";
// Published SHA-256 of the Gradle 7.6 wrapper jar and of gradle-7.6-bin.zip.
constexpr const char* kWrapperJarSha256 = "c5a643cf80162e665cc228f7b16f343fef868e47d3a4836f62e18b7e17ac018a";
constexpr const char* kDistributionSha256 = "7ba68c54029790ab444b39d7e293d3236b2632631fb5f2e012bb28b4ff669e4b";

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

std::string gradlew_bat() {
  // The download and the checksum test read the jar path from the environment, so a
  // project folder with a quote or parenthesis in its name cannot break the commands. The
  // jar is fetched to a side file and takes its place only after the checksum test, so an
  // interrupted or forged download never becomes the jar the next run starts.
  std::string s;
  s += "@echo off\n";
  s += "setlocal\n";
  s += "set \"GRADLE_WRAPPER_DIR=%~dp0gradle\\wrapper\"\n";
  s += "set \"GRADLE_WRAPPER_JAR=%GRADLE_WRAPPER_DIR%\\gradle-wrapper.jar\"\n";
  s += "set \"GRADLE_WRAPPER_PART=%GRADLE_WRAPPER_JAR%.part\"\n";
  s += "set \"GRADLE_WRAPPER_PROPERTIES=%GRADLE_WRAPPER_DIR%\\gradle-wrapper.properties\"\n";
  s += "if not exist \"%GRADLE_WRAPPER_DIR%\" mkdir \"%GRADLE_WRAPPER_DIR%\"\n";
  s += "if not exist \"%GRADLE_WRAPPER_JAR%\" (\n";
  s += "    echo Downloading Gradle Wrapper JAR...\n";
  s += "    if exist \"%GRADLE_WRAPPER_PART%\" del /f /q \"%GRADLE_WRAPPER_PART%\"\n";
  s += "    powershell -NoProfile -ExecutionPolicy Bypass -Command \"try { Invoke-WebRequest -UseBasicParsing -Uri '";
  s += kWrapperJarUrl;
  s += "' -OutFile $env:GRADLE_WRAPPER_PART } catch { Write-Host ('Failed: ' + $_.Exception.Message); exit 1 }\"\n";
  s += "    if errorlevel 1 (\n";
  s += "        if exist \"%GRADLE_WRAPPER_PART%\" del /f /q \"%GRADLE_WRAPPER_PART%\"\n";
  s += "        exit /b 1\n";
  s += "    )\n";
  s += "    powershell -NoProfile -ExecutionPolicy Bypass -Command \"if ((Get-FileHash -Algorithm SHA256 -LiteralPath "
       "$env:GRADLE_WRAPPER_PART).Hash -ne '";
  s += kWrapperJarSha256;
  s += "') { exit 1 }\"\n";
  s += "    if errorlevel 1 (\n";
  s += "        echo Gradle Wrapper JAR failed its checksum test and was deleted.\n";
  s += "        del /f /q \"%GRADLE_WRAPPER_PART%\"\n";
  s += "        exit /b 1\n";
  s += "    )\n";
  s += "    move /y \"%GRADLE_WRAPPER_PART%\" \"%GRADLE_WRAPPER_JAR%\" >nul\n";
  s += "    if errorlevel 1 exit /b 1\n";
  s += ")\n";
  s += "java -version >nul 2>&1\n";
  s += "if errorlevel 1 (\n";
  s += "    echo Java not found! Please install Java 17+\n";
  s += "    exit /b 1\n";
  s += ")\n";
  s += "java -cp \"%GRADLE_WRAPPER_JAR%\" org.gradle.wrapper.GradleWrapperMain %*\n";
  return s;
}

// The same steps for POSIX hosts, where gradlew.bat cannot run. The jar is fetched to a
// side file and checked before it takes its place, so an unchecked jar never runs.
std::string gradlew_sh() {
  std::string s;
  s += "#!/bin/sh\n";
  s += "APP_HOME=$(cd \"$(dirname \"$0\")\" && pwd -P) || exit 1\n";
  s += "WRAPPER_DIR=\"$APP_HOME/gradle/wrapper\"\n";
  s += "WRAPPER_JAR=\"$WRAPPER_DIR/gradle-wrapper.jar\"\n";
  s += "mkdir -p \"$WRAPPER_DIR\" || exit 1\n";
  s += "if [ ! -f \"$WRAPPER_JAR\" ]; then\n";
  s += "    echo \"Downloading Gradle Wrapper JAR...\"\n";
  s += "    if ! curl -fsSL -o \"$WRAPPER_JAR.part\" '";
  s += kWrapperJarUrl;
  s += "'; then\n";
  s += "        rm -f \"$WRAPPER_JAR.part\"\n";
  s += "        echo \"Failed: the Gradle Wrapper JAR could not be downloaded\"\n";
  s += "        exit 1\n";
  s += "    fi\n";
  s += "    if [ \"$(sha256sum \"$WRAPPER_JAR.part\" | cut -d ' ' -f 1)\" != '";
  s += kWrapperJarSha256;
  s += "' ]; then\n";
  s += "        rm -f \"$WRAPPER_JAR.part\"\n";
  s += "        echo \"Gradle Wrapper JAR failed its checksum test and was deleted.\"\n";
  s += "        exit 1\n";
  s += "    fi\n";
  s += "    mv -f \"$WRAPPER_JAR.part\" \"$WRAPPER_JAR\" || exit 1\n";
  s += "fi\n";
  s += "if ! java -version >/dev/null 2>&1; then\n";
  s += "    echo \"Java not found! Please install Java 17+\"\n";
  s += "    exit 1\n";
  s += "fi\n";
  s += "exec java -cp \"$WRAPPER_JAR\" org.gradle.wrapper.GradleWrapperMain \"$@\"\n";
  return s;
}

std::string wrapper_properties() {
  return std::string("distributionBase=GRADLE_USER_HOME\n") +
         "distributionPath=wrapper/dists\n"
         "distributionUrl=https\\://services.gradle.org/distributions/gradle-7.6-bin.zip\n"
         "zipStoreBase=GRADLE_USER_HOME\n"
         "zipStorePath=wrapper/dists\n"
         "distributionSha256Sum=" +
         kDistributionSha256 + "\n";
}

}  // namespace

std::string build_gradle_text(const Project& p, uint32_t ram) {
  const auto& t = *p.target;
  const std::string heap = std::to_string(ram);
  const std::string& id = p.mod_id;
  std::string s;
  s += "\n";
  s += "buildscript {\n";
  s += "    repositories {\n";
  s += "        maven { url = '" + std::string(kForgeMaven) + "' }\n";
  s += "        mavenCentral()\n";
  s += "    }\n";
  s += "    dependencies {\n";
  s += "        classpath group: 'net.minecraftforge.gradle', name: 'ForgeGradle', version: '" + t.forge_gradle +
       "', changing: true\n";
  s += "    }\n";
  s += "}\n\n";
  s += "plugins {\n";
  s += "    id 'eclipse'\n";
  s += "    id 'maven-publish'\n";
  s += "}\n\n";
  s += "apply plugin: 'net.minecraftforge.gradle'\n";
  s += "apply plugin: 'java-library'\n\n";
  s += "version = '1.0.0'\n";
  s += "group = 'net.kilnworks." + id + "'\n";
  s += "archivesBaseName = '" + id + "'\n\n";
  s += "java.toolchain.languageVersion = JavaLanguageVersion.of(" + std::to_string(t.java) + ")\n\n";
  s += "minecraft {\n";
  s += "    mappings channel: 'official', version: '" + t.minecraft + "'\n\n";
  s += "    runs {\n";
  s += "        client {\n";
  s += "            workingDirectory project.file('run')\n";
  s += "            property 'forge.logging.markers', 'REGISTRIES'\n";
  s += "            property 'forge.logging.console.level', 'info'\n";
  s += "            jvmArgs '-Xmx" + heap +
       "G', '-Xms1G', '-Doshi.os.windows.commandTimeout=5000', '-Doshi.util.wmi.timeout=5000', '-XX:+UseG1GC'\n";
  s += "            args '--username', 'KilnworksUser'\n";
  s += "            args '--uuid', '12345678-1234-1234-1234-123456789012'\n";
  s += "            mods {\n";
  s += "                " + id + " {\n";
  s += "                    source sourceSets.main\n";
  s += "                }\n";
  s += "            }\n";
  s += "        }\n\n";
  s += "        server {\n";
  s += "            workingDirectory project.file('run-server')\n";
  s += "            property 'forge.logging.markers', 'REGISTRIES'\n";
  s += "            property 'forge.logging.console.level', 'debug'\n";
  s += "            mods {\n";
  s += "                " + id + " {\n";
  s += "                    source sourceSets.main\n";
  s += "                }\n";
  s += "            }\n";
  s += "        }\n";
  s += "    }\n";
  s += "}\n\n";
  s += "repositories {\n";
  s += "    maven { url = '" + std::string(kForgeMaven) + "' }\n";
  s += "    mavenCentral()\n";
  s += "}\n\n";
  s += "dependencies {\n";
  s += "    minecraft 'net.minecraftforge:forge:" + t.forge + "'\n";
  s += "}\n\n";
  s += "tasks.withType(JavaCompile).configureEach { options.encoding = 'UTF-8' }\n\n";
  s += "jar {\n";
  s += "    manifest {\n";
  s += "        attributes([\n";
  s += "            'Specification-Title': '" + groovy_single_quoted(p.display_name) + "',\n";
  s += "            'Specification-Vendor': 'Kilnworks',\n";
  s += "            'Specification-Version': '1',\n";
  s += "            'Implementation-Title': project.name,\n";
  s += "            'Implementation-Version': project.jar.archiveVersion,\n";
  s += "            'Implementation-Vendor': 'Kilnworks',\n";
  s += "            'Implementation-Timestamp': new Date().format(\"yyyy-MM-dd'T'HH:mm:ssZ\")\n";
  s += "        ])\n";
  s += "    }\n";
  s += "}\n";
  return s;
}

std::string mods_toml_text(const Project& p) {
  const auto& t = *p.target;
  const std::string& id = p.mod_id;
  std::string s;
  s += "modLoader=\"javafml\"\n";
  s += "loaderVersion=\"[47,)\"\n";
  s += "license=\"MIT\"\n\n";
  s += "[[mods]]\n";
  s += "modId=\"" + id + "\"\n";
  s += "version=\"1.0.0\"\n";
  s += "displayName=\"" + toml_basic(p.display_name) + "\"\n";
  s += "authors=\"Kilnworks User\"\n";
  s += "description='''A mod created with Kilnworks. " + std::to_string(p.blocks.size()) + " blocks, " +
       std::to_string(p.items.size()) + " items, " + std::to_string(p.entities.size()) + " entities.'''\n\n";
  for (auto [dep, range] : {std::pair{"forge", &t.forge_range}, std::pair{"minecraft", &t.minecraft_range}}) {
    s += "[[dependencies." + id + "]]\n";
    s += std::string("modId=\"") + dep + "\"\n";
    s += "mandatory=true\n";
    s += "versionRange=\"" + *range + "\"\n";
    s += "ordering=\"NONE\"\n";
    s += "side=\"BOTH\"\n\n";
  }
  return s;
}

void write_build_files(TreeWriter& w, const Project& p, uint32_t ram) {
  const std::string kBuild = "Kilnworks build";
  w.make_dirs("gradle/wrapper", "Failed to create gradle dir: ");
  w.write("build.gradle", build_gradle_text(p, ram), "Failed to write build.gradle: ", kBuild);
  w.write("gradle.properties", "org.gradle.jvmargs=-Xmx" + std::to_string(ram) + "G\norg.gradle.daemon=false\n",
          "Failed to write gradle.properties: ", kBuild);
  w.make_dirs("run/config", "Failed to create config dir: ");
  w.write("run/config/fml.toml", kFmlToml, "Failed to write fml.toml: ", kBuild);
  w.write("gradlew.bat", gradlew_bat(), "Failed to create gradlew: ", kBuild);
  w.write("gradlew", gradlew_sh(), "Failed to create gradlew: ", kBuild);
  w.write("gradle/wrapper/gradle-wrapper.properties", wrapper_properties(),
          "Failed to create gradle-wrapper.properties: ", kBuild);
}

void write_metadata_files(TreeWriter& w, const Project& p) {
  const std::string kMeta = "Kilnworks metadata";
  w.make_dirs("src/main/resources/META-INF", "Failed to create META-INF dir: ");
  w.write("src/main/resources/META-INF/mods.toml", mods_toml_text(p), "Failed to write mods.toml: ", kMeta);
  w.write("src/main/resources/pack.mcmeta", R"({"pack":{"description":"Generated by Kilnworks","pack_format":15}})",
          "Failed to write pack.mcmeta: ", kMeta);
  w.write("src/main/resources/oshi.properties", "oshi.os.windows.commandTimeout=5000\noshi.util.wmi.timeout=5000\n",
          "Failed to write oshi.properties: ", kMeta);
}

}  // namespace quor::kilngen
