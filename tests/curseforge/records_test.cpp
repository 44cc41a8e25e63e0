#include <gtest/gtest.h>

#include "curseforge/records.h"
#include "kit/scoped.h"

namespace quor::curseforge {
namespace {

std::string read_error(const std::string& body) {
  return testkit::error_of([&] { (void)read_answer<CfModResp>(body); });
}

TEST(CurseforgeRecords, ModWithOnlyIdReadsEmpty) {
  auto m = read_answer<CfModResp>(R"({"data":{"id":5}})").data;
  EXPECT_EQ(m.id, 5);
  EXPECT_EQ(m.name, "");
  EXPECT_EQ(m.downloadCount, 0);
  EXPECT_FALSE(m.logo);
  EXPECT_TRUE(m.authors.empty());
}

}  // namespace
}  // namespace quor::curseforge
