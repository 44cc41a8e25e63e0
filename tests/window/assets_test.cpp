// The embedded front ends: lookup keys, decompression, content types, policy text.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/build_config.h"
#include "kit/temp_home.h"
#include "window/assets.h"

using namespace quor;

namespace {

// asset_key takes only absolute paths, maps a trailing slash to that folder's index.html, and
// answers nullopt for empty, relative, dot-segment and backslash paths.
TEST(Assets, RequestPathsMapToKeysAndNeverClimb) {
  struct Case {
    const char* path;
    std::optional<std::string> key;
  } cases[] = {
      {"/", "/index.html"},
      {"/index.html", "/index.html"},
      {"/kilnworks/", "/kilnworks/index.html"},
      {"/assets/app.js", "/assets/app.js"},
      {"", std::nullopt},
      {"index.html", std::nullopt},
      {"/../etc/passwd", std::nullopt},
      {"/assets/../index.html", std::nullopt},
      {"/./index.html", std::nullopt},
      {"/assets/..", std::nullopt},
      {"/a\\b", std::nullopt},
  };
  for (auto& c : cases) EXPECT_EQ(assets::asset_key(c.path), c.key) << c.path;
}

TEST(Assets, EveryEntryDecompressesAndTheStartPageIsThere) {
  auto all = assets::paths();
  ASSERT_FALSE(all.empty());
  // Every key that paths() lists must decompress to something.
  for (auto& p : all) EXPECT_TRUE(assets::lookup(p)) << p;
  auto index = assets::lookup("/index.html");
  ASSERT_TRUE(index);
  EXPECT_NE(index->find("id=\"app\""), std::string::npos);
  // The root serves the same content as /index.html.
  EXPECT_EQ(assets::lookup("/"), index);
  EXPECT_FALSE(assets::lookup("/no/such/file.js"));
  // lookup refuses dot segments just as asset_key does.
  EXPECT_FALSE(assets::lookup("/assets/../index.html"));
}

TEST(Assets, ContentTypesByExtension) {
  struct Case {
    const char* path;
    const char* type;
  } cases[] = {
      {"/index.html", "text/html; charset=utf-8"},
      {"/assets/index-x.js", "text/javascript; charset=utf-8"},
      {"/assets/index-x.CSS", "text/css; charset=utf-8"},
      {"/logo.svg", "image/svg+xml"},
      {"/logo-green.webp", "image/webp"},
      {"/default-profile.jpg", "image/jpeg"},
      {"/fonts/inter.woff2", "font/woff2"},
      {"/data.bin", "application/octet-stream"},
      {"/.hidden", "application/octet-stream"},
      {"/noext", "application/octet-stream"},
  };
  // Extensions match regardless of case (.CSS is CSS); a name that only starts with a dot, or has
  // no dot, falls back to application/octet-stream.
  for (auto& c : cases) EXPECT_EQ(assets::content_type_for(c.path), c.type) << c.path;
}

TEST(Assets, PolicyHasTheFourDirectivesInOrder) {
  // Four directives in a fixed order; the build's kFriendsBase closes the connect-src list.
  std::string expected = std::string(
                             "default-src 'self'; "
                             "img-src 'self' asset: https://asset.localhost https: data:; "
                             "connect-src 'self' ipc: http://ipc.localhost https://piston-meta.mojang.com "
                             "https://files.minecraftforge.net https://meta.fabricmc.net https://api.modrinth.com "
                             "https://raw.githubusercontent.com https://cdn.modrinth.com ") +
                         build::kFriendsBase + "; style-src 'self' 'unsafe-inline'";
  EXPECT_EQ(assets::content_security_policy(), expected);
}

// The build step that makes the table: the launcher at the root, the studio below
// "/kilnworks/", a placeholder page when the launcher was never built.
TEST(Assets, BuildStepKeysBothFrontEnds) {
  namespace fs = std::filesystem;
  testkit::TempDir tmp;
  fs::path launcher = tmp.path() / "launcher", studio = tmp.path() / "studio", out = tmp.path() / "table.cpp";
  testkit::spit(launcher / "index.html", "<div id=\"app\"></div>");
  testkit::spit(launcher / "assets" / "index-a.js", "console.log(1)");
  testkit::spit(studio / "index.html", "<div id=\"root\"></div>");
  testkit::spit(studio / "assets" / "main.js", "x");
  // Runs the built quor_embed tool, writing the table to out, with / mapped to the given launcher
  // folder and /kilnworks/ to the studio.
  auto embed = [&](const fs::path& first) {
    std::string cmd = "\"" + std::string(QUOR_BUILD_DIR) + "/src/window/quor_embed\" assets \"" + out.string() +
                      "\" \"/=" + first.string() + "\" \"/kilnworks/=" + studio.string() + "\"";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return testkit::slurp(out);
  };
  std::string table = embed(launcher);
  for (const char* key :
       {"{\"/assets/index-a.js\"", "{\"/index.html\"", "{\"/kilnworks/assets/main.js\"", "{\"/kilnworks/index.html\""})
    EXPECT_NE(table.find(key), std::string::npos) << key;
  // Two launcher files and two studio files, each keyed under its prefix.
  EXPECT_NE(table.find("kEntryCount = 4;"), std::string::npos);
  EXPECT_NE(table.find("kPlaceholder = false;"), std::string::npos);

  // A launcher folder that does not exist makes the tool use a placeholder, and the count drops to
  // three: the studio's two files plus the placeholder page.
  table = embed(tmp.path() / "never-built");
  EXPECT_NE(table.find("kEntryCount = 3;"), std::string::npos);
  EXPECT_NE(table.find("kPlaceholder = true;"), std::string::npos);
}

}  // namespace
