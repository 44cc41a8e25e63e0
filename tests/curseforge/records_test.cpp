/*
 * Checks how read_answer decodes CurseForge JSON bodies into the Cf* records, and how file_digest
 * picks one checksum from a file's hashes. Absent fields fall back to empty, zero or absent
 * defaults. Wrong types, out-of-range numbers, duplicate keys, trailing text and missing required
 * fields such as id and data fail with messages that name the problem. read_error turns a failed
 * decode into its error text through error_of.
 */
#include "curseforge/records.h"

#include <gtest/gtest.h>

#include "kit/scoped.h"

namespace quor::curseforge {
namespace {
using testkit::error_of;

// Decodes body as R only to trigger the failure, so the caller sees just the text error_of
// captures. The cast to void discards the decoded record.
template <class R>
std::string read_error(const std::string& body) {
  return error_of([&] { (void)read_answer<R>(body); });
}

TEST(CurseforgeRecords, ModDefaultsAndOptionalLogo) {
  // Only id is required: every other CfMod field defaults to empty, zero or absent, as the checks
  // below show.
  auto m = read_answer<CfModResp>(R"({"data":{"id":5}})").data;
  EXPECT_EQ(m.id, 5);
  EXPECT_EQ(m.name, "");
  EXPECT_EQ(m.slug, "");
  EXPECT_EQ(m.summary, "");
  EXPECT_EQ(m.downloadCount, 0);
  EXPECT_EQ(m.thumbsUpCount, 0u);
  EXPECT_FALSE(m.logo);
  EXPECT_TRUE(m.authors.empty());
  EXPECT_TRUE(m.categories.empty());
  // A null logo reads as absent, but an empty object gives a present logo whose url is empty. A
  // negative id is accepted because the id is signed.
  EXPECT_FALSE(read_answer<CfModResp>(R"({"data":{"id":5,"logo":null}})").data.logo);
  EXPECT_EQ(read_answer<CfModResp>(R"({"data":{"id":-7,"logo":{}}})").data.logo->url, "");
  // A whole-valued float and the integer 12345 decode to the same count, so downloadCount takes
  // floating-point input.
  EXPECT_EQ(read_answer<CfModResp>(R"({"data":{"id":1,"downloadCount":12345.0}})").data.downloadCount,
            read_answer<CfModResp>(R"({"data":{"id":1,"downloadCount":12345}})").data.downloadCount);
}

TEST(CurseforgeRecords, RejectedAnswers) {
  struct Case {
    const char* body;
    const char* error_part;
  };
  // Each body must fail with a message containing error_part. 9223372036854775808 is one past the
  // largest i64 and so is rejected, and a repeated id key is reported as duplicate.
  const Case mod_cases[] = {
      {R"({"data":{"name":"x"}})", "missing field `id`"},
      {R"({"data":{"id":1,"thumbsUpCount":-1}})", "expected u64"},
      {R"({"data":{"id":1,"thumbsUpCount":2.5}})", "expected u64"},
      {R"({"data":{"id":1.5}})", "expected i64"},
      {R"({"data":{"id":9223372036854775808}})", "expected i64"},
      {R"({"data":{"id":1,"name":null}})", "expected a string"},
      {R"({"data":{"id":1,"authors":[{"name":"a"},{"name":3}]}})", "expected a string"},
      {R"({"data":{"id":1,"id":2}})", "duplicate"},
      {R"({"data":{"id":1}} x)", "parse error"},
      {R"("text")", "expected struct CfModResp"},
      {R"({"data":[]})", "expected struct CfMod"},
      {R"({"data":{"id":1,"logo":"u"}})", "expected struct CfLogo"},
      {R"({})", "missing field `data`"},
  };
  // On a mismatch the body and the actual message are printed next to each other.
  for (const auto& c : mod_cases)
    EXPECT_NE(read_error<CfModResp>(c.body).find(c.error_part), std::string::npos)
        << c.body << " -> " << read_error<CfModResp>(c.body);

  EXPECT_NE(read_error<CfFileOneResp>("{}").find("missing field `data`"), std::string::npos);
  // data may be left out for CfStrResp (see below), but when it is present it must be a string:
  // null and a number both fail.
  EXPECT_NE(read_error<CfStrResp>(R"({"data":null})"), "");
  EXPECT_NE(read_error<CfStrResp>(R"({"data":5})"), "");
  EXPECT_NE(read_error<CfFilesResp>(R"({"data":[{"id":1},{"fileName":"x"}]})").find("missing field `id`"), std::string::npos);
}

TEST(CurseforgeRecords, ListsAndDataDefaults) {
  // List and string responses without data decode to empty values instead of failing.
  EXPECT_TRUE(read_answer<CfFilesResp>("{}").data.empty());
  EXPECT_TRUE(read_answer<CfSearchResp>(R"({"pagination":{}})").data.empty());
  EXPECT_EQ(read_answer<CfStrResp>("{}").data, "");
  auto f = read_answer<CfFilesResp>(
               R"({"data":[{"id":3,"fileName":"a.jar","downloadUrl":null,"gameVersions":["1.20.1","Forge"],
                   "hashes":[{"value":"abc","algo":2},{"value":"def","algo":1}],"extra":{"x":1}}]})")
               .data.at(0);
  EXPECT_EQ(f.id, 3);
  EXPECT_FALSE(f.downloadUrl);
  EXPECT_EQ(f.gameVersions, (std::vector<std::string>{"1.20.1", "Forge"}));
  // With algo 2 and algo 1 both present, the algo 1 hash wins and is labelled sha1, even though it
  // is listed second.
  EXPECT_EQ(file_digest(f.hashes), std::make_pair(std::string("sha1"), std::string("def")));
}

TEST(CurseforgeRecords, DigestChoice) {
  using H = std::vector<CfHash>;
  using D = std::optional<std::pair<std::string, std::string>>;
  EXPECT_EQ(file_digest(H{}), D{});
  EXPECT_EQ(file_digest(H{{"m", 2}}), D(std::make_pair(std::string("md5"), std::string("m"))));
  // The empty algo 1 value is skipped, so the algo 2 hash is used and labelled md5.
  EXPECT_EQ(file_digest(H{{"", 1}, {"m", 2}}), D(std::make_pair(std::string("md5"), std::string("m"))))
      << "an empty SHA-1 must not switch the check off";
  // The unknown algo 7 is ignored and the empty algo 2 value is skipped, which leaves no digest at
  // all.
  EXPECT_EQ(file_digest(H{{"x", 7}, {"", 2}}), D{});
}

}  // namespace
}  // namespace quor::curseforge
