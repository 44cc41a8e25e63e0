// Maven metadata reading, the version choice of both loaders and the search for an
// installed profile.
#include <gtest/gtest.h>

#include "../kit/temp_home.h"
#include "../launch/fixture.h"
#include "base/paths.h"
#include "forge/install.h"
#include "forge/maven.h"

using namespace launchtest;
namespace forge = quor::forge;
using Versions = std::vector<std::string>;

TEST(MavenMetadata, VersionTextsInDocumentOrder) {
  struct Case {
    const char* what;
    std::string doc;
    Versions want;
  };
  // Each version element is taken in order, trimmed of white space including U+00A0 and U+2003. An
  // opening without its end is dropped, so "b" is lost, and an invalid byte becomes U+FFFD (EF BF
  // BD).
  const Case cases[] = {
      {"a metadata document",
       "<metadata><versioning><latest>9</latest><release>9</release><versions>\n"
       "  <version>1.21.1-52.0.39</version>\n  <version> 1.21.1-52.0.40\t</version>\n</versions></versioning></metadata>",
       {"1.21.1-52.0.39", "1.21.1-52.0.40"}},
      {"text before the first element is not read", "<version>x</version>", {"x"}},
      {"a piece without its end is skipped", "<version>a</version><version>b<version>c</version>", {"a", "c"}},
      {"Unicode white space is trimmed", "<version>\u00a0 21.1.77\u2003</version>", {"21.1.77"}},
      {"stray bytes are replaced, not fatal", "<version>2\xff</version>", {"2\xEF\xBF\xBD"}},
      {"no versions at all", "<metadata/>", {}},
      {"an empty element gives an empty text", "<version></version>", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(forge::parse_maven_versions(c.doc), c.want) << c.what;
}

TEST(VersionChoice, ForgeAndNeoForge) {
  struct Case {
    const char* what;
    forge::Kind kind;
    std::string mc;
    Versions listed;
    std::optional<std::string> want;
  };
  using K = forge::Kind;
  // Forge keeps entries that start with the game version and a dash, so "1.21.10-60.0.1" is no
  // 1.21.1 build, and returns the last one without that prefix. NeoForge drops the leading "1."
  // and looks under "21.1." for 1.21.1 or "21.0." for 1.21. It takes the last stable build and
  // falls back to the last beta.
  const Case cases[] = {
      {"forge: last of the game version, prefix removed",
       K::Forge,
       "1.21.1",
       {"1.21.1-52.0.39", "1.21.1-52.0.40", "1.21.10-60.0.1", "1.21-51.0.33"},
       "52.0.40"},
      {"forge: none for the version", K::Forge, "1.21.2", {"1.21.1-52.0.40", "1.21.10-60.0.1"}, std::nullopt},
      {"neoforge: last stable of 21.1.", K::NeoForge, "1.21.1", {"21.1.1", "21.1.2-beta", "21.1.77", "21.10.3"}, "21.1.77"},
      {"neoforge: only betas, the last one", K::NeoForge, "1.21.1", {"21.1.1-beta", "21.1.2-beta"}, "21.1.2-beta"},
      {"neoforge: two-piece version uses 21.0.", K::NeoForge, "1.21", {"21.0.1-beta", "21.0.5", "21.1.1"}, "21.0.5"},
      {"neoforge: 1.20.4 uses 20.4.", K::NeoForge, "1.20.4", {"20.4.80-beta", "20.4.237", "20.40.1"}, "20.4.237"},
      {"neoforge: none", K::NeoForge, "1.19.2", {"21.1.1"}, std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = c.kind == K::Forge ? forge::pick_forge_version(c.mc, c.listed) : forge::pick_neoforge_version(c.mc, c.listed);
    EXPECT_EQ(got, c.want) << c.what;
  }
  // Forge ids hold the game version, while NeoForge ids hold only the loader version.
  EXPECT_EQ(forge::profile_id(K::Forge, "1.21.1", "52.0.40"), "1.21.1-forge-52.0.40");
  EXPECT_EQ(forge::profile_id(K::NeoForge, "1.21.1", "21.1.77"), "neoforge-21.1.77");
  // Forge's installer URL names the game version twice, while NeoForge's names only the loader
  // version, under /releases/.
  EXPECT_EQ(forge::installer_url(K::Forge, "1.21.1", "52.0.40"),
            "https://maven.minecraftforge.net/net/minecraftforge/forge/1.21.1-52.0.40/forge-1.21.1-52.0.40-installer.jar");
  EXPECT_EQ(forge::installer_url(K::NeoForge, "1.21.1", "21.1.77"),
            "https://maven.neoforged.net/releases/net/neoforged/neoforge/21.1.77/neoforge-21.1.77-installer.jar");
  // Fabric has no Forge kind and is refused.
  EXPECT_EQ(error_of([] { forge::kind_of(quor::app::Loader::Fabric); }), "Kein Forge-Loader");
}

// The editor offers a loader only for what these lists hold, so each entry must be a version
// the choice above finds a build for.
TEST(ServedGameVersions, ForgeAndNeoForge) {
  using K = forge::Kind;
  // The game version is the text before the first dash, listed once in first-seen order, and
  // "nodash" and "-1" give none.
  EXPECT_EQ(forge::game_versions(K::Forge, {"1.21.1-52.0.39", "1.21.1-52.0.40", "1.8.9-11.15.1.2318-1.8.9", "1.21.10-60.0.1",
                                            "nodash", "-1"}),
            (Versions{"1.21.1", "1.8.9", "1.21.10"}));
  // NeoForge's first two numbers turn back into a game version: "20.4" becomes "1.20.4" and "21.0"
  // becomes "1.21". "x.1.2" and the two-piece "21.1" give none.
  EXPECT_EQ(forge::game_versions(K::NeoForge, {"20.4.80-beta", "21.0.5", "21.1.1", "21.1.77", "21.10.3", "x.1.2", "21.1"}),
            (Versions{"1.20.4", "1.21", "1.21.1", "1.21.10"}));
  // Each offered game version must find a build, including the beta-only 1.20.4 and the ".0" case
  // 1.21.
  for (const char* mc : {"1.20.4", "1.21", "1.21.1"})
    EXPECT_TRUE(forge::pick_neoforge_version(mc, {"20.4.80-beta", "21.0.5", "21.1.77"})) << mc;
}

TEST(InstalledProfile, OnlyTheRequestedLoaderAndVersionIsTaken) {
  quor::testkit::TempHome home;
  const fs::path versions = quor::base::versions_dir();
  // put makes a versions folder, with a json named after the folder unless with_json is false.
  auto put = [&](const std::string& folder, bool with_json = true) {
    fs::create_directories(versions / folder);
    if (with_json) quor::testkit::spit(versions / folder / (folder + ".json"), "{}");
  };
  using K = forge::Kind;
  // Returns the found file's name, or the error text when the search throws.
  auto found = [&](const std::string& id, const std::string& hint, K kind) {
    std::string out;
    std::string err = error_of([&] { out = forge::find_installed_loader_profile(id, hint, kind).filename().string(); });
    return err == "(no error)" ? out : err;
  };
  const std::string missing = "Nicht gefunden: Installiertes Loader-Profil 1.21.1-forge-52.0.40 nicht gefunden";
  EXPECT_EQ(found("1.21.1-forge-52.0.40", "52.0.40", K::Forge), missing) << "no versions folder yet";

  put("neoforge-21.1.77");
  put("1.21.1-forge-52.0.39");
  put("1.21.1");
  // Neither a NeoForge profile, another Forge version nor the bare game version is taken in its
  // place.
  EXPECT_EQ(found("1.21.1-forge-52.0.40", "52.0.40", K::Forge), missing)
      << "neither a NeoForge profile nor another Forge version stands in";
  EXPECT_EQ(found("neoforge-21.1.80", "21.1.80", K::NeoForge),
            "Nicht gefunden: Installiertes Loader-Profil neoforge-21.1.80 nicht gefunden");

  // A folder named for the Forge version from the hint is taken, even in an older name layout.
  put("1.21.1-Forge52.0.40-old-layout");
  EXPECT_EQ(found("1.21.1-forge-52.0.40", "52.0.40", K::Forge), "1.21.1-Forge52.0.40-old-layout.json")
      << "a folder named for this Forge version";
  put("1.21.1-forge-52.0.40", false);
  // With an empty hint only the exact id counts, and a folder without its json is not found.
  EXPECT_EQ(found("1.21.1-forge-52.0.40", "", K::Forge), missing) << "a folder without its file does not count";
  put("1.21.1-forge-52.0.40");
  EXPECT_EQ(found("1.21.1-forge-52.0.40", "", K::Forge), "1.21.1-forge-52.0.40.json");
  EXPECT_EQ(found("neoforge-21.1.77", "21.1.77", K::NeoForge), "neoforge-21.1.77.json");
  // A Fabric folder with the same version number is not taken for NeoForge.
  put("fabric-21.1.90");
  EXPECT_EQ(found("neoforge-21.1.90", "21.1.90", K::NeoForge),
            "Nicht gefunden: Installiertes Loader-Profil neoforge-21.1.90 nicht gefunden");
}
