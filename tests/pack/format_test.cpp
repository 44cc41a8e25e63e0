/*
 * Checks the pack format helpers on literal inputs. It covers splitting a loader id into loader
 * and version, picking a CurseForge manifest's loader, reading manifests and mod lists with strict
 * types, spotting a manifest by its markers, and writing the mod list in a fixed layout. Each test
 * compares results or expects a JsonError; no files or network are involved.
 */
#include "pack/format.h"

#include <gtest/gtest.h>

#include "kit/scoped.h"

namespace quor::pack {
namespace {

// Each case traces split_loader_id. "quilt-0.26.0-beta.1" splits only at the first hyphen, so the
// version keeps its own hyphen. "FORGE" has no hyphen and gives Forge with an empty version. An
// unknown name such as liteloader falls back to Vanilla but keeps its version.
TEST(LoaderId, SplitsAtTheFirstHyphenAndLowerCasesTheName) {
  struct Case {
    std::string id;
    app::Loader loader;
    std::string version;
  } cases[] = {
      {"forge-47.2.0", app::Loader::Forge, "47.2.0"},
      {"neoforge-21.1.77", app::Loader::NeoForge, "21.1.77"},
      {"Fabric-0.15.11", app::Loader::Fabric, "0.15.11"},
      {"quilt-0.26.0-beta.1", app::Loader::Quilt, "0.26.0-beta.1"},
      {"FORGE", app::Loader::Forge, ""},
      {"liteloader-1.0", app::Loader::Vanilla, "1.0"},
      {"", app::Loader::Vanilla, ""},
  };
  for (const auto& c : cases) {
    auto [loader, version] = split_loader_id(c.id);
    EXPECT_EQ(loader, c.loader) << c.id;
    EXPECT_EQ(version, c.version) << c.id;
  }
}

TEST(CfManifest, PrimaryLoaderWinsElseTheFirstElseNone) {
  // Wraps the given modLoaders array in a minimal 1.20.1 manifest. A loader marked primary wins
  // even when listed second; otherwise the first is taken, and an empty array gives an empty id.
  auto with = [](const std::string& loaders) {
    return primary_loader_id(read_cf_manifest(R"({"minecraft":{"version":"1.20.1","modLoaders":)" + loaders + "}}"));
  };
  EXPECT_EQ(with(R"([{"id":"forge-47.2.0"},{"id":"neoforge-20.4.1","primary":true}])"), "neoforge-20.4.1");
  EXPECT_EQ(with(R"([{"id":"forge-47.2.0"},{"id":"neoforge-20.4.1"}])"), "forge-47.2.0");
  EXPECT_EQ(with("[]"), "");
}

TEST(CfManifest, DefaultsForMissingKeysAndStrictTypes) {
  auto m = read_cf_manifest(R"({"manifestType":"minecraftModpack","overrides":null,"extra":[1]})");
  EXPECT_EQ(m.minecraft.version, "");
  EXPECT_TRUE(m.files.empty());
  EXPECT_FALSE(m.overrides);
  // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so the exact match shows the
  // id is read as an integer. A negative projectID is accepted, and a missing required reads as
  // false.
  m = read_cf_manifest(R"({"files":[{"projectID":-5,"fileID":9007199254740993}],"overrides":"config/"})");
  ASSERT_EQ(m.files.size(), 1u);
  EXPECT_EQ(m.files[0].project_id, -5);
  EXPECT_EQ(m.files[0].file_id, 9007199254740993);
  EXPECT_FALSE(m.files[0].required);
  EXPECT_EQ(m.overrides, "config/");

  // Each input breaks one rule and must throw: a missing projectID, a string or fractional id, a
  // null object, a duplicate key, an object where an array belongs, or a top-level array.
  for (const char* bad : {R"({"files":[{"fileID":1}]})", R"({"files":[{"projectID":"1","fileID":1}]})",
                          R"({"files":[{"projectID":1.5,"fileID":1}]})", R"({"minecraft":null})",
                          R"({"name":"a","name":"b"})", R"({"files":{}})", R"([])"}) {
    EXPECT_THROW(read_cf_manifest(bad), JsonError) << bad;
  }
}

TEST(CfManifest, MarkersThatMakeAModpack) {
  EXPECT_TRUE(looks_like_cf_manifest(R"({"manifestType":"minecraftModpack"})"));
  // Either the manifestType value or a files key marks a manifest; a key that only starts with
  // "files", such as "filesystem", does not.
  EXPECT_TRUE(looks_like_cf_manifest(R"({"files":[]})"));
  EXPECT_FALSE(looks_like_cf_manifest(R"({"name":"my files","filesystem":1})"));
}

TEST(ModList, WritesKeysInOrderAndReadsStrictly) {
  EXPECT_EQ(write_modlist_json({}), "{\n  \"mods\": []\n}");
  // The writer emits the keys in the order filename, sha1, size, source, url, with two-space
  // indentation; an empty list still writes the mods key.
  std::string one = write_modlist_json({{"a.jar", "ab", 3, "modrinth", "https://x/a.jar"}});
  EXPECT_EQ(one,
            "{\n  \"mods\": [\n    {\n      \"filename\": \"a.jar\",\n      \"sha1\": \"ab\",\n      \"size\": 3,\n"
            "      \"source\": \"modrinth\",\n      \"url\": \"https://x/a.jar\"\n    }\n  ]\n}");
  auto back = read_modlist(one);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].url, "https://x/a.jar");
  // An unknown key such as "x" is ignored and a missing url reads as empty. The bad inputs below
  // throw instead: a missing mods key, a null url, a missing size, a duplicate key or a negative
  // size.
  EXPECT_EQ(read_modlist(R"({"mods":[{"filename":"a","sha1":"","size":0,"source":"bundled","x":1}]})")[0].url, "");

  for (const char* bad : {R"({})", R"({"mods":[{"filename":"a","sha1":"","size":0,"source":"x","url":null}]})",
                          R"({"mods":[{"filename":"a","sha1":"","source":"x"}]})",
                          R"({"mods":[{"filename":"a","filename":"b","sha1":"","size":0,"source":"x"}]})",
                          R"({"mods":[{"filename":"a","sha1":"","size":-1,"source":"x"}]})"}) {
    EXPECT_THROW(read_modlist(bad), JsonError) << bad;
  }
}

}  // namespace
}  // namespace quor::pack
