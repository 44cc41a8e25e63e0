// The events declared once: each is sent with its declared record, whose field list gives the
// keys in their order, leaves out an unset addition instead of sending null, and spells a
// choice of texts as text both ways; the page's types come from the same lists.
#include <gtest/gtest.h>

#include <string>

#include "base/event_table.h"
#include "base/record_ts.h"
#include "kit/recording_sink.h"

namespace quor::base {
namespace {

TEST(EventTable, PayloadsAreTheirRecordsInDeclaredOrder) {
  testkit::RecordingSink sink;
  LaunchProgress step;
  step.current = 1;
  step.detail = "d";
  step.stage = "assets";
  step.total = 2;
  emit<event::launch_progress>(sink, step);
  step.loader = "Forge";
  step.loader_step = LoaderStep::Run;
  step.loader_version = "47.2.0";
  step.profile_id = "p";
  emit<event::launch_progress>(sink, step);
  emit<event::minecraft_log>(sink, {"line", 7, OutputStream::Stderr});
  emit<event::minecraft_exit>(sink, {std::nullopt, 7, 3, true});
  emit<event::modsync_progress>(sink, {SyncStage::Download, 1, 4, "a.jar"});
  emit_for<event::ai_done>(sink, -1, "r1");
  EXPECT_EQ(sink.lines(), (std::vector<std::string>{
                              R"(launch://progress:{"current":1,"detail":"d","stage":"assets","total":2})",
                              R"(launch://progress:{"current":1,"detail":"d","loader":"Forge","loader_step":"run",)"
                              R"("loader_version":"47.2.0","profile_id":"p","stage":"assets","total":2})",
                              R"(minecraft://log:{"line":"line","pid":7,"stream":"stderr"})",
                              R"(minecraft://exit:{"code":null,"pid":7,"seconds":3,"stopped":true})",
                              R"(modsync://progress:{"stage":"download","current":1,"total":4,"detail":"a.jar"})",
                              R"(ai-done:-1)",
                          }));
  EXPECT_EQ(sink.events().back().request, "r1");
}

TEST(EventTable, TextChoicesReadBackAndRefuseOthers) {
  const auto read = [](const char* json) { return read_record<SyncProgress>(parse_strict(json)).stage; };
  EXPECT_EQ(read(R"({"stage":"hash","current":0,"total":0,"detail":""})"), SyncStage::Hash);
  EXPECT_THROW(read(R"({"stage":"zip","current":0,"total":0,"detail":""})"), JsonError);
  EXPECT_THROW(read(R"({"stage":1,"current":0,"total":0,"detail":""})"), JsonError);
  // An addition left out reads back as none.
  const auto p = read_record<LaunchProgress>(parse_strict(R"({"current":0,"detail":"","stage":"s","total":1})"));
  EXPECT_FALSE(p.profile_id);
  EXPECT_FALSE(p.loader_step);
}

TEST(EventTable, ThePageTypesAnAdditionAsOptionalAndChoicesAsUnions) {
  EXPECT_EQ(ts_interface<LaunchProgress>(),
            "export interface LaunchProgress {\n  current: number;\n  detail: string;\n  loader?: string;\n"
            "  loader_step?: 'fetch' | 'run';\n  loader_version?: string;\n  profile_id?: string;\n  stage: string;\n"
            "  total: number;\n}\n");
  EXPECT_EQ(
      ts_interface<GameExit>(),
      "export interface GameExit {\n  code: number | null;\n  pid: number;\n  seconds: number;\n  stopped: boolean;\n}\n");
}

}  // namespace
}  // namespace quor::base
