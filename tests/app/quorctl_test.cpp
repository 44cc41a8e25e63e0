// Drives the real headless binary the way tests and people use it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>

#include "base/json.h"
#include "kit/quorctl.h"
#include "kit/temp_home.h"

using quor::Json;

using quor::testkit::run_quorctl;

TEST(Quorctl, ProfilesAndSettingsEndToEnd) {
  quor::testkit::TempHome home;
  const auto& h = home.path();

  auto cfg = run_quorctl(h, "get_config");
  ASSERT_EQ(cfg.status, 0);
  EXPECT_EQ(cfg.answer["ok"]["ram_mb"], 4096);

  auto saved = run_quorctl(h, "save_profile", R"({"profile":{"name":"My World!","loader":{"fabric":null}}})");
  ASSERT_EQ(saved.status, 0);
  auto id = saved.answer["ok"]["id"].get<std::string>();
  EXPECT_EQ(saved.answer["ok"]["loader"], "fabric");

  auto list = run_quorctl(h, "list_profiles");
  ASSERT_EQ(list.answer["ok"].size(), 1u);
  EXPECT_EQ(list.answer["ok"][0]["id"], id);

  auto unknown = run_quorctl(h, "Launch", "{}");
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.answer["error"], "Command Launch not found");

  auto bad = run_quorctl(h, "set_config", R"({"cfg":{"ram_mb":"8"}})");
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.answer["error"],
            "invalid args `cfg` for command `set_config`: invalid type: string \"8\", expected u32");

  EXPECT_EQ(run_quorctl(h, "").status, 2);
  EXPECT_EQ(run_quorctl(h, "get_config", "{not json").status, 2);
}
