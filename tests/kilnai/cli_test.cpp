/*
 * Tests the path that answers through the command-line tool. StreamJsonReader turns output lines
 * in stream-json form into ai-output events, and forward_stderr_line turns stderr lines into
 * ai-error events. send_ai_message writes the system prompt file, starts the tool and reports into
 * a RecordingSink until ai-done carries the exit code, or -1 when the answer is ended early. The
 * process tests use FakeClaude, which plays a scripted list of steps and records the arguments it
 * was started with; stop_ai_message and a newer request each end a running answer.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <thread>

#include "fake_claude.h"
#include "kilnai/cli.h"
#include "kilnai/prompt.h"
#include "kit/process.h"
#include "kit/recording_sink.h"
#include "kit/scoped.h"

namespace quor::kilnai {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::FakeClaude;
using testkit::RecordingSink;

// Builds one output line of each kind the reader takes: a streamed text delta here, then a whole
// assistant message and the final result.
std::string delta(const std::string& text) {
  return R"({"type":"stream_event","event":{"type":"content_block_delta","delta":{"type":"text_delta","text":)" +
         Json(text).dump() + "}}}";
}
std::string assistant(const std::string& text) {
  return R"({"type":"assistant","message":{"content":[{"type":"text","text":)" + Json(text).dump() + "}]}}";
}
std::string result(const std::string& text) { return R"({"type":"result","result":)" + Json(text).dump() + "}"; }

std::vector<std::string> outputs(const RecordingSink& sink) {
  std::vector<std::string> out;
  for (auto& e : sink.events())
    if (e.name == "ai-output") out.push_back(e.payload.get<std::string>());
  return out;
}

TEST(AiCliStreamJson, DeltasWinOverTheAssistantMessageWhichWinsOverTheResult) {
  const std::string a80(80, 'a'), b80(80, 'b'), c40(40, 'c');
  std::string umlauts;
  for (int i = 0; i < 100; ++i) umlauts += "ä";
  // Once a delta has been emitted, the assistant message and result of the same answer add
  // nothing. An assistant message without deltas comes out in pieces of at most 80 characters, so
  // 200 give 80, 80 and 40. A result counts only when neither came, and every such result counts.
  // The 100 "ä" are 200 bytes but split at byte 160, after 80 characters, so pieces count
  // characters, not bytes.
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> want;
  } cases[] = {
      {"delta first", {delta("Hal"), assistant("Hallo"), result("Hallo")}, {"Hal"}},
      {"assistant in pieces", {assistant(a80 + b80 + c40), result("x")}, {a80, b80, c40}},
      {"pieces count characters", {assistant(umlauts)}, {umlauts.substr(0, 160), umlauts.substr(160)}},
      {"result alone, also empty", {result(""), result("R")}, {"", "R"}},
      {"empty delta sets nothing", {delta(""), result("R")}, {"R"}},
      {"noise skipped",
       {"", "   ", "not json", "[1,2]", R"({"type":"system"})", R"({"type":"assistant","message":{"content":[]}})",
        R"({"type":"stream_event","event":{"delta":{"type":"thinking_delta","text":"t"}}})", result("R")},
       {"R"}},
      {"a line nested 300,000 deep is skipped",
       {std::string(300000, '[') + std::string(300000, ']'), R"({"type":"x","a":)" + std::string(300000, '{'), result("R")},
       {"R"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto sink = std::make_shared<RecordingSink>();
    AiEvents ev(sink, "r");
    // A pacing of 0 ms, so the pieces of a long assistant message come without delay.
    StreamJsonReader reader(ev, 0ms);
    for (auto& l : c.lines) reader.line(l);
    EXPECT_EQ(outputs(*sink), c.want);
  }
}

TEST(AiCliStreamJson, AssistantPiecesArePaced) {
  auto sink = std::make_shared<RecordingSink>();
  AiEvents ev(sink, "r");
  StreamJsonReader reader(ev);
  // With the default pacing, 200 characters give three pieces, each at least 9 ms after the one
  // before.
  reader.line(assistant(std::string(200, 'x')));
  auto e = sink->events();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_GE(e[1].at - e[0].at, 9ms);
  EXPECT_GE(e[2].at - e[1].at, 9ms);
}

TEST(AiCliLines, StderrKeepsLinesWithTextUnchanged) {
  auto sink = std::make_shared<RecordingSink>();
  AiEvents ev(sink, "r");
  // Lines of only spaces or tabs are dropped; any other line is forwarded as it is, leading space
  // included.
  for (const char* l : {"", "   ", "\t", " word", "Fehler"}) forward_stderr_line(ev, l);
  EXPECT_EQ(sink->lines(), (std::vector<std::string>{R"(ai-error:" word")", R"(ai-error:"Fehler")"}));
}

CliRequest cli_request(const std::string& id, std::string message = "Hallo") {
  CliRequest r;
  r.message = std::move(message);
  r.context = "Projekt: Test";
  r.request = id;
  return r;
}

TEST(AiCliProcess, ArgumentsPromptAndEventsOfOneAnswer) {
  FakeClaude fake;
  // The script mixes output lines with error lines, one of them empty; only " warn" reaches the
  // sink as ai-error, and the exit step's code 3 is the one ai-done carries.
  fake.script({"o " + delta("Hal"), "e  warn", "e ", "o " + delta("lo"), "r " + delta("!") + "\\r\\n",
               "o " + result("Hallo!"), "x 3"});
  auto sink = std::make_shared<RecordingSink>();
  CliRequest req = cli_request("r1");
  req.model = "opus";
  req.effort = "low";
  req.images = std::vector<std::string>{"data:image/png;base64,AA"};
  std::string answer = send_ai_message(req, sink);
  ASSERT_TRUE(sink->wait_done());
  EXPECT_EQ(answer, "Claude gestartet (PID: " + std::to_string(fake.pid().value()) + ")");

  const fs::path prompt = fake.tmp() / ("kilnworks-" + std::to_string(::getuid())) / "ai_system_prompt.txt";
  // The model comes as --model, while effort and the image add no option of their own; the message
  // is the last argument, after "--".
  EXPECT_EQ(fake.args(),
            (std::vector<std::string>{"-p", "--system-prompt-file", prompt.string(), "--model", "opus", "--verbose",
                                      "--output-format", "stream-json", "--include-partial-messages", "--max-turns", "1",
                                      "--tools", "", "--", cli_user_message("Hallo", 1)}));
  // The prompt file must hold the request context followed by the short-answer instruction.
  EXPECT_NE(fake.prompt_copy().find("Projekt: Test\n\nAntworte knapp und direkt; überlege nicht lange."), std::string::npos);

  auto evs = sink->events();
  for (auto& e : evs) EXPECT_EQ(e.request, "r1");
  EXPECT_EQ(outputs(*sink), (std::vector<std::string>{"Hal", "lo", "!"}));
  EXPECT_EQ(sink->lines().back(), "ai-done:3");
  size_t errors = 0;
  for (auto& l : sink->lines()) errors += l == R"(ai-error:" warn")";
  EXPECT_EQ(errors, 1u);
}

// A message that looks like options reaches the tool only after "--", where no option
// parser reads it as one: it cannot give the tool back what "--tools" withholds.
TEST(AiCliProcess, AMessageStartingWithADashIsNeverAnOption) {
  FakeClaude fake;
  const fs::path prompt = fake.tmp() / ("kilnworks-" + std::to_string(::getuid())) / "ai_system_prompt.txt";
  // The launcher's options when no model is set: the list from the previous test without --model.
  const std::vector<std::string> options{"-p",
                                         "--system-prompt-file",
                                         prompt.string(),
                                         "--verbose",
                                         "--output-format",
                                         "stream-json",
                                         "--include-partial-messages",
                                         "--max-turns",
                                         "1",
                                         "--tools",
                                         ""};
  // Each of these would read as an option, or as "--" itself, if it stood before the separator;
  // since the check looks for the first "--", messages like "--" and "-- --model evil" must still
  // follow it whole.
  for (std::string message : {"-", "--", "--dangerously-skip-permissions", "--tools=Bash", "--tools", "-p Hallo",
                              R"(--settings={"hooks":{"Stop":[]}})", "-- --model evil"}) {
    SCOPED_TRACE(message);
    fake.script({"x 0"});
    auto sink = std::make_shared<RecordingSink>();
    send_ai_message(cli_request("dash", message), sink);
    ASSERT_TRUE(sink->wait_done());
    auto args = fake.args();
    // Everything before the first "--" is the launcher's own options; after it, the message alone.
    auto end = std::find(args.begin(), args.end(), "--");
    ASSERT_NE(end, args.end());
    EXPECT_EQ(std::vector<std::string>(args.begin(), end), options);
    EXPECT_EQ(std::vector<std::string>(end + 1, args.end()), std::vector<std::string>{message});
  }
}

// The tool prints its whole answer and exits at once; the pieces of an assistant message
// take longer to emit than the exit takes to notice.
TEST(AiCliProcess, DoneComesAfterEveryLineOfBothReaders) {
  FakeClaude fake;
  std::vector<std::string> steps{"o " + assistant(std::string(400, 'z'))};
  for (int i = 0; i < 50; ++i) steps.push_back("e line " + std::to_string(i));
  steps.push_back("x 0");
  fake.script(steps);
  auto sink = std::make_shared<RecordingSink>();
  send_ai_message(cli_request("r2"), sink);
  ASSERT_TRUE(sink->wait_done());
  // Waits for any line that would still arrive after ai-done.
  std::this_thread::sleep_for(100ms);
  auto lines = sink->lines();
  // 400 characters give five 80-character pieces; with the 50 error lines and ai-done that makes
  // 56 lines, and done must be last even though the tool exits right after printing.
  ASSERT_EQ(lines.size(), 5u + 50u + 1u);
  EXPECT_EQ(lines.back(), "ai-done:0");
}

TEST(AiCliProcess, PromptFileIsPrivateAndNeverFollowsALink) {
  FakeClaude fake;
  const fs::path dir = fake.tmp() / ("kilnworks-" + std::to_string(::getuid()));
  const fs::path victim = fake.tmp() / "victim.txt";
  testkit::spit(victim, "keep");
  fs::create_directory(dir);
  fs::permissions(dir, fs::perms::all);
  // Before the call, the folder is open to all and the prompt path is a link to a file outside it.
  fs::create_symlink(victim, dir / "ai_system_prompt.txt");

  auto sink = std::make_shared<RecordingSink>();
  send_ai_message(cli_request("r3"), sink);
  ASSERT_TRUE(sink->wait_done());
  // The linked file keeps its text, the link is replaced by a regular file, and the folder and the
  // file end up with modes 0700 and 0600.
  EXPECT_EQ(testkit::slurp(victim), "keep");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "ai_system_prompt.txt")));
  struct stat st {};
  ASSERT_EQ(::stat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat((dir / "ai_system_prompt.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A link planted where the folder belongs is refused before anything starts.
  fs::remove_all(dir);
  fs::create_directory(fake.tmp() / "elsewhere");
  fs::create_directory_symlink(fake.tmp() / "elsewhere", dir);
  // args.bin is removed first and must still be absent after the refused call, and the folder the
  // link points to stays empty.
  fs::remove(fake.dir() / "args.bin");
  std::string err = testkit::error_of([&] { send_ai_message(cli_request("r4"), sink); });
  EXPECT_EQ(err.rfind("System-Prompt-Datei konnte nicht geschrieben werden: ", 0), 0u) << err;
  EXPECT_FALSE(fs::exists(fake.dir() / "args.bin"));
  EXPECT_TRUE(fs::is_empty(fake.tmp() / "elsewhere"));
}

TEST(AiCliProcess, StopEndsTheWholeTreeAndItsLastEventComesFirst) {
  FakeClaude fake;
  fake.script({"c", "o " + delta("old"), "s 30"});
  auto sink = std::make_shared<RecordingSink>();
  send_ai_message(cli_request("r5"), sink);
  ASSERT_TRUE(sink->wait_outputs(1));  // the script starts its child before this line
  ASSERT_TRUE(fake.child_pid());
  const int tool = fake.pid().value(), child = fake.child_pid().value();

  // Stop reports the tool's pid, and ai-done:-1 is already in the sink when it returns; the tool
  // and the child it started are both gone.
  EXPECT_EQ(stop_ai_message(), "AI Prozess gestoppt (PID: " + std::to_string(tool) + ")");
  EXPECT_EQ(sink->lines(), (std::vector<std::string>{R"(ai-output:"old")", "ai-done:-1"}));
  EXPECT_FALSE(testkit::process_running(tool));
  EXPECT_FALSE(testkit::process_running(child));
  EXPECT_EQ(stop_ai_message(), "Kein AI-Prozess aktiv");
}

TEST(AiCliProcess, ANewRequestEndsTheOldOneAndNeverReceivesItsTail) {
  FakeClaude fake;
  fake.script({"o " + delta("old"), "s 0.3", "o " + delta("tail"), "s 30"});
  auto sink = std::make_shared<RecordingSink>();
  send_ai_message(cli_request("old"), sink);
  // Its first line shows the old tool is running and has written its pid.
  ASSERT_TRUE(sink->wait_outputs(1));
  const int first = fake.pid().value();
  fake.script({"o " + delta("new"), "x 0"});
  // The second request ends the first tool before it returns, so the old pid is already gone on
  // the next line.
  send_ai_message(cli_request("new"), sink);
  EXPECT_FALSE(testkit::process_running(first));
  ASSERT_TRUE(sink->wait_done(2));
  std::this_thread::sleep_for(400ms);  // where a tail would come if the old answer went on
  EXPECT_EQ(sink->lines("new"), (std::vector<std::string>{R"(ai-output:"new")", "ai-done:0"}));
  auto old = sink->lines("old");
  EXPECT_EQ(old.back(), "ai-done:-1");
  // The old answer (with or without its tail, by the machine's speed) is over before the
  // new one begins.
  auto evs = sink->events();
  // The sink holds the old answer's events followed only by the two new ones, so no old event
  // lands after the new answer began.
  ASSERT_EQ(evs.size(), old.size() + 2);
  for (size_t i = 0; i < old.size(); ++i) EXPECT_EQ(evs[i].request, "old");
}

TEST(AiCliProcess, MissingToolAndVersionCheck) {
  FakeClaude fake;
  // The version check is true only for exit code 0; with an empty PATH it is false, and starting
  // fails with the error text, with no process to stop and no event emitted.
  fake.version_code(0);
  EXPECT_TRUE(check_claude_cli());
  fake.version_code(1);
  EXPECT_FALSE(check_claude_cli());
  testkit::TempDir empty;
  testkit::ScopedEnv path("PATH", empty.path().string());
  EXPECT_FALSE(check_claude_cli());
  auto sink = std::make_shared<RecordingSink>();
  EXPECT_EQ(testkit::error_of([&] { send_ai_message(cli_request("r6"), sink); }),
            "Claude CLI konnte nicht gestartet werden: No such file or directory (os error 2). Ist 'claude' installiert?");
  EXPECT_EQ(stop_ai_message(), "Kein AI-Prozess aktiv");
  EXPECT_TRUE(sink->events().empty());
}

}  // namespace
}  // namespace quor::kilnai
