/*
 * Tests the Modrinth record readers and writers on their own, without a server. Reading is strict:
 * a missing required field, a wrong type or a repeated key raises an error whose exact text is
 * compared through error_of. Unknown fields are skipped and optional fields take defaults. The
 * writers emit a fixed field order with those defaults filled in, and of the file digests only
 * sha1 and sha512 are written back.
 */
#include "modrinth/records.h"

#include <gtest/gtest.h>

#include "kit/scoped.h"

namespace quor::modrinth {
namespace {
using testkit::error_of;

// Lacks game_versions, loaders, date_published and version_type, and adds an unknown field and an
// md5 digest.
const char* kVersion = R"({"id":"v1","project_id":"p1","name":"One","version_number":"1.0","extra":[1,2],
  "files":[{"url":"https://cdn/x.jar","filename":"x.jar","hashes":{"sha1":"aa","sha512":"bb","md5":"cc"},"primary":true,"size":12}],
  "dependencies":[{"project_id":"dep","dependency_type":"required"}],"changelog":null})";

TEST(ModrinthRecords, VersionReadsWithDefaultsAndWritesExactly) {
  auto v = read_project_version(kVersion);
  EXPECT_TRUE(v.game_versions.empty());
  EXPECT_EQ(v.date_published, "");
  EXPECT_EQ(v.files[0].hashes.sha512, "bb");
  // The written form uses a fixed order, fills defaults ([], "", a null version_id), drops md5 and
  // the extra field, and keeps the null changelog.
  EXPECT_EQ(serialize_version_list({v}),
            R"([{"id":"v1","project_id":"p1","name":"One","version_number":"1.0","game_versions":[],"loaders":[],)"
            R"("files":[{"url":"https://cdn/x.jar","filename":"x.jar","hashes":{"sha1":"aa","sha512":"bb"},)"
            R"("primary":true,"size":12}],"dependencies":[{"version_id":null,"project_id":"dep","dependency_type":"required"}],)"
            R"("date_published":"","changelog":null,"version_type":""}])");
  EXPECT_EQ(read_project_versions("[]").size(), 0u);
}

// The page labels each version by the kind the service gives it; a beta must not read as a release.
TEST(ModrinthRecords, VersionTypePassesThrough) {
  std::string beta = kVersion;
  // Inserts version_type just before the record's final closing brace.
  beta.replace(beta.rfind('}'), 1, R"(,"version_type":"beta"})");
  auto v = read_project_version(beta);
  EXPECT_EQ(v.version_type, "beta");
  EXPECT_NE(serialize_version_list({v}).find(R"("changelog":null,"version_type":"beta"})"), std::string::npos);
  // version_type may be absent, in which case it reads as "", but a null is refused.
  EXPECT_EQ(error_of([&] {
              read_project_version(
                  R"({"id":"v","project_id":"p","name":"n","version_number":"1","files":[],"version_type":null})");
            }),
            "invalid type: null, expected a string");
}

TEST(ModrinthRecords, StrictReadingRules) {
  const std::string base_file = R"("url":"u","filename":"f","hashes":{})";
  // Builds a version with one file holding url, filename and empty hashes, and appends the given
  // text inside that file object.
  auto version_with_file = [&](const std::string& file_extra) {
    return R"({"id":"v","project_id":"p","name":"n","version_number":"1","files":[{)" + base_file + file_extra + "}]}";
  };
  struct Case {
    const char* what;
    std::string body;
    const char* error;  // empty: reads
  } cases[] = {
      {"no files", R"({"id":"v","project_id":"p","name":"n","version_number":"1"})", "missing field `files`"},
      {"primary missing", version_with_file(""), ""},
      {"primary null", version_with_file(R"(,"primary":null)"), "invalid type: null, expected a boolean"},
      {"size negative", version_with_file(R"(,"size":-1)"), "invalid value: integer `-1`, expected u64"},
      {"size fraction", version_with_file(R"(,"size":1.5)"), "invalid type: floating point `1.5`, expected u64"},
      {"size text", version_with_file(R"(,"size":"1")"), "invalid type: string \"1\", expected u64"},
      {"duplicate key", version_with_file(R"(,"url":"again")"), "duplicate field `url`"},
      {"hashes not an object",
       R"({"id":"v","project_id":"p","name":"n","version_number":"1","files":[{"url":"u","filename":"f","hashes":[]}]})",
       "invalid type: sequence, expected struct VersionFileHashes"},
      {"name null", R"({"id":"v","project_id":"p","name":null,"version_number":"1","files":[]})",
       "invalid type: null, expected a string"},
      {"not an object", "[1]", "invalid type: sequence, expected struct ProjectVersion"},
  };
  // An empty expected error means the body read without throwing.
  for (const auto& c : cases) EXPECT_EQ(error_of([&] { read_project_version(c.body); }), c.error) << c.what;
  // Other digests alone read as absent hashes.
  auto only_md5 = read_project_version(R"({"id":"v","project_id":"p","name":"n","version_number":"1",
      "files":[{"url":"u","filename":"f","hashes":{"md5":"x"}}]})");
  // With only md5 given, both hash optionals stay empty.
  EXPECT_FALSE(only_md5.files[0].hashes.sha1);
  EXPECT_FALSE(only_md5.files[0].hashes.sha512);
}

TEST(ModrinthRecords, SearchForm) {
  const char* hit = R"({"project_id":"p","slug":"s","title":"t","description":"d","author":"a","downloads":5,"follows":2)";
  // The output orders hits before total_hits, fills categories, versions and project_type with
  // defaults, and writes icon_url as null even when it is absent.
  auto r = read_search_response(std::string(R"({"total_hits":9,"hits":[)") + hit + R"(,"icon_url":null},)" + hit +
                                R"(,"categories":["x"]}]})");
  EXPECT_EQ(serialize_search_response(r),
            R"({"hits":[{"project_id":"p","slug":"s","title":"t","description":"d","author":"a","downloads":5,"follows":2,)"
            R"("icon_url":null,"categories":[],"versions":[],"project_type":""},{"project_id":"p","slug":"s","title":"t",)"
            R"("description":"d","author":"a","downloads":5,"follows":2,"icon_url":null,"categories":["x"],"versions":[],)"
            R"("project_type":""}],"total_hits":9})");
  // total_hits is required even when hits is empty.
  EXPECT_EQ(error_of([] { read_search_response(R"({"hits":[]})"); }), "missing field `total_hits`");
  EXPECT_EQ(
      error_of([&] {
        read_search_response(std::string(
            R"({"total_hits":1,"hits":[{"project_id":"p","slug":"s","title":"t","description":"d","author":"a","downloads":5}]})"));
      }),
      "missing field `follows`");
}

TEST(ModrinthRecords, HashLookUpAnswer) {
  // Whitespace around the object is allowed, while a top-level array and trailing text are
  // refused.
  EXPECT_TRUE(read_version_files_answer(" {} ").empty());
  EXPECT_NE(error_of([] { read_version_files_answer("[]"); }), "");
  EXPECT_NE(error_of([] { read_version_files_answer("{} x"); }), "");
  // v2 is kVersion with the id "v1" changed to "v2"; find locates the first quoted "v1", which is
  // the id.
  std::string v1 = kVersion, v2 = std::string(kVersion).replace(std::string(kVersion).find("\"v1\""), 4, "\"v2\"");
  auto m = read_version_files_answer(R"({"h":)" + v1 + R"(,"h":)" + v2 + "}");
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m["h"].id, "v2");  // a repeated hash keeps the later version
  // Repeated keys inside a version are still refused, unlike a repeated hash at the top level.
  EXPECT_EQ(error_of([] { read_version_files_answer(R"({"h":{"id":"a","id":"b"}})"); }), "duplicate field `id`");
}

TEST(ModrinthRecords, ProjectInfo) {
  // Only id is required; a missing slug reads as empty and a missing icon_url as absent.
  auto list = read_project_infos(R"([{"id":"a"},{"id":"b","slug":"s","title":"T","icon_url":"i"}])");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].slug, "");
  EXPECT_FALSE(list[0].icon_url);
  EXPECT_EQ(list[1].icon_url, "i");
  EXPECT_EQ(error_of([] { read_project_infos(R"([{"slug":"s"}])"); }), "missing field `id`");
}

}  // namespace
}  // namespace quor::modrinth
