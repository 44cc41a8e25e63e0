// The manifest reader's rules and the written form the front end reads.
#include <gtest/gtest.h>

#include "modsync/manifest.h"

using namespace quor::modsync;
using quor::Json;

namespace {

// Returns the message of the JsonError that read_manifest throws, or the marker "(read)" when the
// text reads without error; any other exception type leaves the test.
std::string error_of_read(const std::string& text) {
  try {
    read_manifest(text);
  } catch (const quor::JsonError& e) {
    return e.what();
  }
  return "(read)";
}

}  // namespace

TEST(Manifest, SmallestDocumentReadsWithDefaultsAndIsWrittenWhole) {
  // The input spells the key minecraft_version and the loader "Fabric". The written form names the
  // key "minecraft", keeps the loader type as given, and writes every absent field with a default:
  // empty strings, zero RAM, empty arrays.
  auto m = read_manifest(R"({"minecraft_version":"1.21.1","loader":{"type":"Fabric"}})");
  EXPECT_EQ(write_manifest(m).dump(),
            R"({"manifest_version":1,"server_name":"","server_address":"","pack_version":"","minecraft":"1.21.1",)"
            R"("loader":{"type":"Fabric","version":""},"recommended_ram":0,"files":[],"mods":[]})");
}

TEST(Manifest, FullDocumentRoundTripsInFieldOrder) {
  const std::string doc = R"({"manifest_version":2,"server_name":"S","server_address":"s.example:25566","pack_version":"7",)"
                          R"("minecraft":"1.20.1","loader":{"type":"forge","version":"47.2.0"},"recommended_ram":4096,)"
                          R"("files":[{"path":"mods/a.jar","hashes":{"sha1":"AB","sha256":null,"sha512":null},"file_size":12,)"
                          R"("env":{"client":"required","server":null},"managed":false,"downloads":["http://x/a.jar"]},)"
                          R"({"path":"config/b.toml","hashes":null,"file_size":0,"env":null,"managed":true,"downloads":[]}],)"
                          R"("mods":[{"name":"B","filename":"b.jar","sha256":"","url":"","modrinth_id":null}]})";
  // The written text must equal the input byte for byte. So the writer keeps this field order,
  // writes null for absent hashes, digests and env, and writes managed and downloads out even when
  // false or empty.
  EXPECT_EQ(write_manifest(read_manifest(doc)).dump(), doc);
}

TEST(Manifest, BrokenRulesMakeTheWholeDocumentUnreadable) {
  // Each pair is a document and a part its error message must contain. An empty part is found in
  // any message, so those cases only check that reading fails. Examples: minecraft_version counts
  // as the same field as minecraft, and 4294967296 (2^32) is as unreadable for recommended_ram as
  // -1.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"loader":{"type":"fabric"}})", "missing field `minecraft`"},
      {R"({"minecraft":"1.21.1"})", "missing field `loader`"},
      {R"({"minecraft":"1.21.1","loader":{}})", "missing field `type`"},
      {R"({"minecraft":"1","minecraft_version":"2","loader":{"type":"x"}})", "duplicate field `minecraft`"},
      {R"({"minecraft":"1","loader":{"type":"x"},"server_name":null})", "expected a string"},
      {R"({"minecraft":"1","loader":{"type":"x"},"recommended_ram":-1})", ""},
      {R"({"minecraft":"1","loader":{"type":"x"},"recommended_ram":4294967296})", ""},
      {R"({"minecraft":"1","loader":{"type":"x"},"files":[{"path":"a","managed":1}]})", ""},
      {R"({"minecraft":"1","loader":{"type":"x"},"files":[{"hashes":null}]})", "missing field `path`"},
      {R"({"minecraft":"1","loader":{"type":"x"}} x)", ""},
      {R"({"minecraft":"1","minecraft":"1","loader":{"type":"x"}})", ""},
      {R"({"minecraft":"../../x","loader":{"type":"x"}})",
       R"(string "../../x", expected a plain version name for `minecraft`)"},
      {R"({"minecraft":"","loader":{"type":"x"}})", "expected a plain version name"},
      {R"({"minecraft":"1","loader":{"type":"x","version":"a/b"}})", "for `loader.version`"},
  };
  // A case passes only if reading throws and the message contains its part; the document is
  // printed on failure.
  for (const auto& [doc, part] : cases) {
    std::string err = error_of_read(doc);
    EXPECT_NE(err, "(read)") << doc;
    EXPECT_NE(err.find(part), std::string::npos) << doc << " -> " << err;
  }
}

TEST(Manifest, UnknownKeysAndNullOptionalsAreAccepted) {
  // Unknown keys are skipped at every level, including inside loader and inside a file entry.
  auto m = read_manifest(R"({"minecraft":"1.21.1","loader":{"type":"quilt","x":1},"extra":[1,{"a":null}],)"
                         R"("files":[{"path":"mods/a.jar","hashes":null,"env":null,"unknown":true}]})");
  ASSERT_EQ(m.files.size(), 1u);
  EXPECT_FALSE(m.files[0].hashes);
  EXPECT_FALSE(m.files[0].env);
  // An entry without a managed key reads as managed.
  EXPECT_TRUE(m.files[0].managed);
}

TEST(Manifest, EntriesComeFromFilesOrElseFromTheShortForm) {
  auto with_files = read_manifest(R"({"minecraft":"1","loader":{"type":"x"},"files":[{"path":"mods/f.jar"}],)"
                                  R"("mods":[{"name":"M","filename":"m.jar"}]})");
  // When files is present, mods is ignored: only the one file entry comes back.
  auto e = entries_to_sync(with_files);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].path, "mods/f.jar");

  auto short_form = read_manifest(
      R"({"minecraft":"1","loader":{"type":"x"},"mods":[{"name":"A","filename":"a.jar","sha256":"AA","url":"http://h/a"},)"
      R"({"name":"B","filename":"b.jar"}]})");
  // In the short form each mod becomes an entry under mods/ named by its filename. A sha256
  // becomes a hashes object with only that digest, and a url becomes the only download.
  e = entries_to_sync(short_form);
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].path, "mods/a.jar");
  ASSERT_TRUE(e[0].hashes);
  EXPECT_EQ(e[0].hashes->sha256, "AA");
  EXPECT_FALSE(e[0].hashes->sha1);
  EXPECT_EQ(e[0].downloads, std::vector<std::string>{"http://h/a"});
  EXPECT_EQ(e[1].path, "mods/b.jar");
  // A mod without sha256 still gets a hashes object, holding no digest, and no downloads.
  ASSERT_TRUE(e[1].hashes);
  EXPECT_FALSE(e[1].hashes->sha256);
  EXPECT_TRUE(e[1].downloads.empty());
}

TEST(Manifest, OnlyExactlyUnsupportedKeepsAFileOffTheClient) {
  auto m = read_manifest(
      R"({"minecraft":"1","loader":{"type":"x"},"files":[{"path":"a","env":{"client":"unsupported"}},)"
      R"({"path":"b","env":{"client":"Unsupported"}},{"path":"c","env":{"server":"unsupported"}},{"path":"d"}]})");
  std::vector<bool> wanted;
  // Only an env whose client is exactly "unsupported" keeps a file off. "Unsupported" in another
  // case, a server-only value, or no env at all leaves it wanted.
  for (const auto& f : m.files) wanted.push_back(wanted_on_client(f));
  EXPECT_EQ(wanted, (std::vector<bool>{false, true, true, true}));
}

TEST(Manifest, VersionsMustBePlainTokens) {
  // Tokens may contain inner spaces, '+', '-' and dots between characters.
  for (const char* ok : {"1.21.1", "24w14a", "1.20.1-47.2.0", "0.16.5+build.1", "1.14 Pre-Release 1", "21.1.77-beta"})
    EXPECT_TRUE(is_plain_version_token(ok)) << ok;
  // Refused: empty, a leading or trailing dot, "..", slashes of either kind, a colon, a leading
  // space and a newline.
  for (const char* bad : {"", "..", "../x", "1/2", "a\\b", ".hidden", "1.21.", "C:x", "a..b", " 1", "1\n"})
    EXPECT_FALSE(is_plain_version_token(bad)) << bad;
}
