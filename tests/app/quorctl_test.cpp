// Drives the real headless binary the way tests and people use it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>

#include "app/json.h"
#include "kit/temp_home.h"

using quor::Json;

namespace {
struct Run {
  int status;
  std::vector<Json> lines;
};

Run quorctl(const std::string& home, const std::string& cmd, const std::string& args = "") {
  std::string line = "HOME='" + home + "' '" + QUOR_BUILD_DIR + "/quorctl' " + cmd;
  if (!args.empty()) line += " '" + args + "'";
  FILE* f = popen(line.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), f)) > 0) out.append(buf.data(), n);
  int st = pclose(f);
  Run r{WEXITSTATUS(st), {}};
  std::istringstream ss(out);
  std::string l;
  while (std::getline(ss, l))
    if (!l.empty()) r.lines.push_back(Json::parse(l));
  return r;
}
}  // namespace

TEST(Quorctl, ProfilesAndSettingsEndToEnd) {
  quor::testkit::TempHome home;
  auto h = home.path().string();

  auto cfg = quorctl(h, "get_config");
  ASSERT_EQ(cfg.status, 0);
  EXPECT_EQ(cfg.lines.back()["ok"]["ram_mb"], 4096);

  auto saved = quorctl(h, "save_profile", R"({"profile":{"name":"My World!","loader":{"fabric":null}}})");
  ASSERT_EQ(saved.status, 0);
  auto id = saved.lines.back()["ok"]["id"].get<std::string>();
  EXPECT_EQ(saved.lines.back()["ok"]["loader"], "fabric");

  auto list = quorctl(h, "list_profiles");
  ASSERT_EQ(list.lines.back()["ok"].size(), 1u);
  EXPECT_EQ(list.lines.back()["ok"][0]["id"], id);

  auto unknown = quorctl(h, "Launch", "{}");
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.lines.back()["error"], "Command Launch not found");

  auto bad = quorctl(h, "set_config", R"({"cfg":{"ram_mb":"8"}})");
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.lines.back()["error"],
            "invalid args `cfg` for command `set_config`: invalid type: string \"8\", expected u32");

  EXPECT_EQ(quorctl(h, "").status, 2);
  EXPECT_EQ(quorctl(h, "get_config", "{not json").status, 2);
}
