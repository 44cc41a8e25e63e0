// The carried companion jar (its entries, class files and metadata) and how the launch places it.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "app/bridge.h"
#include "base/fileio.h"
#include "companion/companion.h"
#include "kit/temp_home.h"
#include "util/archive.h"

namespace fs = std::filesystem;
using namespace quor;

namespace {

// Each call wraps the jar bytes from companion::jar() as an in-memory zip source, so the helpers
// below read entries without touching disk.
util::ZipSource jar_source() { return util::ZipSource::memory(companion::jar()); }

std::vector<std::string> entry_names() {
  std::vector<std::string> names;
  // Names are kept in the order zip_list yields them, so the fixed-order test compares the exact
  // sequence.
  for (const auto& e : util::zip_list(jar_source())) names.push_back(e.name);
  return names;
}

std::string entry(const std::string& name) {
  auto data = util::zip_read_entry(jar_source(), name);
  // A missing entry fails the current test, but the empty string returned still lets the caller's
  // checks run.
  EXPECT_TRUE(data) << name;
  return data.value_or("");
}

}  // namespace

TEST(CompanionJar, EntriesInTheirFixedOrderWithoutStubs) {
  // Folder entries come first, then metadata and language files, then classes. Any added entry,
  // such as a stub class, breaks the exact match, and so does a missing or reordered one.
  const std::vector<std::string> want = {
      "META-INF/",
      "com/",
      "com/quorsys/",
      "com/quorsys/quorsocial/",
      "com/quorsys/quorsocial/gui/",
      "assets/",
      "assets/quorsocial/",
      "assets/quorsocial/lang/",
      "META-INF/MANIFEST.MF",
      "META-INF/neoforge.mods.toml",
      "pack.mcmeta",
      "assets/quorsocial/lang/en_us.json",
      "assets/quorsocial/lang/de_de.json",
      "com/quorsys/quorsocial/QuorApi$Friend.class",
      "com/quorsys/quorsocial/QuorApi$Msg.class",
      "com/quorsys/quorsocial/QuorApi.class",
      "com/quorsys/quorsocial/QuorConfig$Server.class",
      "com/quorsys/quorsocial/QuorConfig.class",
      "com/quorsys/quorsocial/QuorPoller.class",
      "com/quorsys/quorsocial/QuorSocial.class",
      "com/quorsys/quorsocial/gui/FriendsScreen.class",
  };
  EXPECT_EQ(entry_names(), want);
}

TEST(CompanionJar, ClassFilesTargetTheGamesJava) {
  // Java 21 (major 65) where the build machine has a JDK 21+, else 17 (61); both run on the game's Java 21.
  for (const auto& name : entry_names()) {
    if (!name.ends_with(".class")) continue;
    const std::string bytes = entry(name);
    // The four magic bytes, the two-byte minor version and the two-byte major version need at
    // least 8 bytes.
    ASSERT_GE(bytes.size(), 8u) << name;
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xCA\xFE\xBA\xBE", 4)) << name;
    // The major version is big-endian in bytes 6 and 7, so the bytes 0x00 0x41 give 65.
    const int major = (uint8_t(bytes[6]) << 8) | uint8_t(bytes[7]);
    EXPECT_TRUE(major == 65 || major == 61) << name << " major " << major;
  }
}

TEST(CompanionJar, Metadata) {
  EXPECT_EQ(entry("META-INF/MANIFEST.MF"), "Manifest-Version: 1.0\r\n");
  const std::string toml = entry("META-INF/neoforge.mods.toml");
  // Each line must be followed directly by a newline, so a longer value that starts the same way,
  // such as a wider version range, does not match.
  for (const char* line : {"modLoader=\"javafml\"", "loaderVersion=\"[4,)\"", "modId=\"quorsocial\"", "version=\"1.0.0\"",
                           "displayName=\"QuorSocial\"", "authors=\"QuorSys\"", "displayTest=\"IGNORE_ALL_VERSION\"",
                           "versionRange=\"[21.1.0,)\"", "versionRange=\"[1.21.1,1.22)\"",
                           "# Client-seitige Mod: Server sollen nie wegen fehlender Mod kicken."})
    EXPECT_NE(toml.find(std::string(line) + "\n"), std::string::npos) << line;
  EXPECT_NE(entry("pack.mcmeta").find("\"pack_format\": 34"), std::string::npos);
  EXPECT_NE(entry("assets/quorsocial/lang/de_de.json").find("\"key.quorsocial.open\": \"Freunde & Chat oeffnen\""),
            std::string::npos);
}

TEST(CompanionPlacement, OnlyNeoForgeOnTheModsRelease) {
  struct Row {
    app::Loader loader;
    const char* version;
    bool applies;
  };
  // Only NeoForge on exactly "1.21.1" applies. The rows "1.21" and "1.21.10" show that the version
  // is compared whole, not by prefix.
  const Row rows[] = {{app::Loader::NeoForge, "1.21.1", true},   {app::Loader::NeoForge, "1.21", false},
                      {app::Loader::NeoForge, "1.21.10", false}, {app::Loader::Forge, "1.21.1", false},
                      {app::Loader::Fabric, "1.21.1", false},    {app::Loader::Vanilla, "1.21.1", false}};
  for (const auto& r : rows) {
    app::Profile p;
    p.loader = r.loader;
    p.minecraft_version = r.version;
    EXPECT_EQ(companion::applies_to(p), r.applies) << app::loader_name(r.loader) << " " << r.version;
  }
}

TEST(CompanionPlacement, WritesReplacesOrLeavesByContent) {
  testkit::TempHome home;
  const fs::path instance = home.path() / "inst";
  companion::place(instance);  // creates the mods folder
  const fs::path jar = instance / "mods" / "quorsocial-ingame.jar";
  ASSERT_EQ(base::read_file(jar).value_or(""), companion::jar());

  // A byte-equal copy is left alone (no rewrite, same modification time).
  const auto before = fs::last_write_time(jar);
  // The sleep gives any rewrite a modification time later than before, which a rewrite within the
  // clock's resolution might not show.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  companion::place(instance);
  EXPECT_EQ(fs::last_write_time(jar), before);

  // An outdated copy of the same size is replaced: contents decide, not the size.
  std::string old(companion::jar());
  // XOR with 0x5a always changes the byte and keeps the size, so only a content comparison can
  // tell this copy is outdated.
  old[old.size() / 2] ^= 0x5a;
  std::ofstream(jar, std::ios::binary) << old;
  companion::place(instance);
  EXPECT_EQ(base::read_file(jar).value_or(""), companion::jar());
}

TEST(CompanionPlacement, UnwritableFolderIsNotAnError) {
  testkit::TempHome home;
  const fs::path instance = home.path() / "inst";
  fs::create_directories(instance);
  // A regular file named "mods" stands where the folder must go, so the jar cannot be written.
  // place is still expected not to throw.
  std::ofstream(instance / "mods") << "a file where the folder belongs";
  EXPECT_NO_THROW(companion::place(instance));
}

namespace quor::companion {
// Declared here so the test can register the companion's commands on a fresh Registry.
void register_commands(app::Registry&);
}

TEST(CompanionPlacement, JoinsTheLaunchAsAnInstancePreparer) {
  app::Registry r;
  companion::register_commands(r);
  const auto& preparers = r.launch_hooks().instance_preparers();
  // Registering adds exactly one instance preparer to the launch hooks.
  ASSERT_EQ(preparers.size(), 1u);
  app::Profile neo;
  neo.loader = app::Loader::NeoForge;
  neo.minecraft_version = "1.21.1";
  app::Profile fabric = neo;
  fabric.loader = app::Loader::Fabric;
  // The preparer's applies follows the same rule as applies_to: a copy of the profile that differs
  // only in its loader is refused.
  EXPECT_TRUE(preparers[0].applies(neo));
  EXPECT_FALSE(preparers[0].applies(fabric));

  testkit::TempHome home;
  // prepare on a NeoForge profile writes the same bytes that place does into the instance's mods
  // folder, creating the folders on the way.
  preparers[0].prepare(neo, home.path() / "inst");
  EXPECT_EQ(base::read_file(home.path() / "inst" / "mods" / "quorsocial-ingame.jar").value_or(""), companion::jar());
}
