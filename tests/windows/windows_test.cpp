// The Windows halves of platform, base, util, auth and discord, run for real (under Wine on
// the build machine): processes, process trees, file locks between processes, the owned-file
// store with two writers, the credential manager, CNG digests, archives and named pipes.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "auth/token_store.h"
#include "base/error.h"
#include "base/fileio.h"
#include "base/paths.h"
#include "discord/ipc.h"
#include "platform/file.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/local_ipc.h"
#include "platform/os.h"
#include "platform/os_error.h"
#include "platform/process.h"
#include "platform/run_in_place.h"
#include "platform/update_swap.h"
#include "platform/windows_text.h"
#include "updater/updater.h"
#include "util/archive.h"
#include "util/digest.h"
#include "windows_kit.h"

namespace fs = std::filesystem;
namespace platform = quor::platform;
using namespace std::chrono_literals;
using quor::wintest::child_exe;
using quor::wintest::TempDir;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::unique_ptr<platform::ChildProcess> start_child(std::vector<std::string> args) {
  platform::SpawnOptions o;
  o.program = child_exe().string();
  o.args = std::move(args);
  o.null_stdin = true;
  return platform::spawn_process(o);
}

std::string read_all(platform::PipeReader& r) {
  std::string out;
  char buf[4096];
  while (size_t n = r.read(buf, sizeof buf)) out.append(buf, n);
  return out;
}

bool wait_for(const std::function<bool()>& done, std::chrono::seconds limit = 60s) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

// --- platform -------------------------------------------------------------------------------

TEST(WindowsProcess, OutputsExitCodeAndWorkingFolderOfAChild) {
  TempDir cwd;
  platform::SpawnOptions o;
  o.program = child_exe().string();
  o.args = {"--exitCode", "7", "two words", "quote\"inside", "back\\slash\\"};
  o.cwd = cwd.path();
  o.null_stdin = true;
  auto child = platform::spawn_process(o);
  auto out = child->take_stdout();
  auto err = child->take_stderr();
  std::string text = read_all(*out);
  EXPECT_EQ(read_all(*err), "warn: on stderr\r\n");
  EXPECT_EQ(child->wait(), 7);
  // Every argument arrives whole, however cmd-line quoting would have split it.
  EXPECT_EQ(text, "arg:--exitCode\r\narg:7\r\narg:two words\r\narg:quote\"inside\r\narg:back\\slash\\\r\ncwd:" +
                      cwd.path().string() + "\r\n");
}

// Windows starts a program only in a working folder shorter than MAX_PATH: a deeper one is
// given in its 8.3 short form, and where even that is too long the start is refused, never
// made in another folder (a game would write its worlds there).
TEST(WindowsProcess, AWorkingFolderPastTheOldLimitIsReachedOrRefused) {
  TempDir dir;
  fs::path deep = dir.path();
  while (deep.wstring().size() < 300) deep /= L"a rather long folder name";
  ASSERT_FALSE(platform::make_directories(deep));
  const auto form = platform::working_folder_form(deep);
  ASSERT_TRUE(form);
  EXPECT_LE(form->wstring().size(), 258u);
  platform::SpawnOptions o;
  o.program = child_exe().string();
  o.cwd = deep;
  o.null_stdin = true;
  auto child = platform::spawn_process(o);
  const std::string out = read_all(*child->take_stdout());
  EXPECT_EQ(child->wait(), 0);
  EXPECT_NE(out.find("cwd:" + form->string() + "\r\n"), std::string::npos) << out;

  // Names that are their own short form: no shorter spelling exists.
  fs::path deeper = dir.path();
  while (deeper.wstring().size() < 300) deeper /= L"abcdefgh";
  ASSERT_FALSE(platform::make_directories(deeper));
  EXPECT_FALSE(platform::working_folder_form(deeper));
  o.cwd = deeper;
  try {
    platform::spawn_process(o);
    ADD_FAILURE() << "started in " << deeper;
  } catch (const platform::SpawnError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("working folder longer than Windows takes", 0), 0u) << e.what();
    EXPECT_FALSE(e.not_found());
  }
}

TEST(WindowsProcess, MissingProgramIsANotFoundSpawnError) {
  try {
    platform::SpawnOptions o;
    o.program = (TempDir().path() / "nothing.exe").string();
    platform::spawn_process(o);
    FAIL() << "no error";
  } catch (const platform::SpawnError& e) {
    EXPECT_TRUE(e.not_found()) << e.what();
  }
}

// The command program's hand-over tries again only where a failure may pass; a program that
// is missing or is no program is reported with the system's own reason.
TEST(WindowsProcess, HandOverReportsAProgramThatCannotRunWithItsReason) {
  TempDir dir;
  const fs::path not_a_program = dir.path() / "text.exe";
  std::ofstream(not_a_program) << "plain text";
  const struct {
    fs::path program;
    int error;
  } cases[] = {{dir.path() / "missing.exe", ERROR_FILE_NOT_FOUND}, {not_a_program, ERROR_BAD_EXE_FORMAT}};
  for (const auto& c : cases) {
    char arg0[] = "quorctl";
    char* argv[] = {arg0, nullptr};
    try {
      platform::run_in_place(c.program, 1, argv);
      ADD_FAILURE() << "no error for " << c.program;
    } catch (const std::system_error& e) {
      EXPECT_EQ(e.code().value(), c.error) << c.program << ": " << e.what();
    }
  }
}

TEST(WindowsProcess, KillingATreeEndsTheGrandchildToo) {
  TempDir dir;
  const fs::path pid_file = dir.path() / "grandchild.pid";
  auto child = start_child({"tree", pid_file.string()});
  ASSERT_TRUE(wait_for([&] { return !slurp(pid_file).empty(); })) << "the child never started its own";
  const uint32_t grandchild = static_cast<uint32_t>(std::stoul(slurp(pid_file)));
  ASSERT_TRUE(platform::process_running(grandchild));

  platform::kill_process_tree(child->pid());
  child->wait();
  EXPECT_TRUE(wait_for([&] { return !platform::process_running(grandchild); })) << "grandchild " << grandchild;
  // A process that is already gone is no error.
  EXPECT_NO_THROW(platform::kill_process_tree(child->pid()));
}

TEST(WindowsProcess, CapturedRunThatOutlivesItsLimitIsEndedAsTimedOut) {
  auto run = platform::run_captured(child_exe().string(), {"sleep", "60000"}, 1500ms);
  EXPECT_TRUE(run.timed_out);
  EXPECT_FALSE(run.cancelled);
}

TEST(WindowsFileLock, SecondProcessWaitsForTheFirstToLetGo) {
  TempDir dir;
  const fs::path lock = dir.path() / "a.lock", mark = dir.path() / "released";
  auto child = start_child({"hold-lock", lock.string(), "1500", mark.string()});
  auto out = child->take_stdout();
  char buf[16] = {};
  ASSERT_GT(out->read(buf, sizeof buf), 0u);  // "locked": the child holds it now
  {
    platform::FileLock mine(lock);
    EXPECT_TRUE(fs::exists(mark)) << "the lock was taken while the other process still held it";
  }
  child->wait();
}

TEST(WindowsFileLock, ProcessesAreToldApart) {
  EXPECT_TRUE(platform::process_running(platform::current_process_id()));
  auto child = start_child({"sleep", "0"});
  const uint32_t pid = child->pid();
  child->wait();
  child.reset();  // the last handle closed, the id names nobody
  EXPECT_TRUE(wait_for([&] { return !platform::process_running(pid); }));
}

TEST(WindowsFolders, DataFolderLiesInTheUsersProfileFolder) {
  const fs::path home = platform::home_dir();
  ASSERT_FALSE(home.empty());
  EXPECT_TRUE(fs::is_directory(home)) << home;
  EXPECT_EQ(quor::base::app_root(), home / ".quorlauncher");
  EXPECT_STREQ(platform::os_name(), "windows");
  EXPECT_EQ(platform::classpath_separator(), ';');
}

TEST(WindowsFolders, ProgramsAreFoundWithTheirExeName) {
  auto found = platform::resolve_program("cmd");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->filename().string().size(), 7u);  // cmd.exe, in whatever case the system keeps
  EXPECT_FALSE(platform::resolve_program("no-such-program-anywhere"));
}

// The script reaches the paths through variables, so any user's folder works: names outside
// the console's code page included. (A "%" in a folder name is left out here: Wine's cmd
// expands variables again inside a variable's value, which Windows' cmd does not.)
TEST(WindowsUpdateSwap, CmdScriptWaitsForTheRunningProgramThenMovesTheNewOneInPlace) {
  for (const char* folder :
       {"Quor Launcher", "\xE5\xB1\xB1\xE7\x94\xB0 \xE5\xA4\xAA\xE9\x83\x8E", "Zo\xC3\xAB \xF0\x9F\x98\x80 x", "R&D (x86)"}) {
    SCOPED_TRACE(folder);
    TempDir tmp;
    const fs::path dir = tmp.path() / quor::base::utf8_path(folder);
    fs::create_directories(dir);
    const std::string old_bytes = slurp(child_exe());
    const std::string new_bytes = old_bytes + "overlay that marks the new build";
    platform::UpdateSwap swap{dir / "app.exe", dir / "app.new.exe", dir / "app.old.exe", dir / "quorlauncher-update.bat"};
    std::ofstream(swap.exe, std::ios::binary) << old_bytes;
    std::ofstream(swap.new_exe, std::ios::binary) << new_bytes;
    // The running launcher: its file cannot be replaced until it has ended.
    platform::SpawnOptions o;
    o.program = swap.exe.string();
    o.args = {"sleep", "2500"};
    o.null_stdin = true;
    auto running = platform::spawn_process(o);
    std::ofstream(swap.script, std::ios::binary) << quor::updater::update_script_text();

    platform::start_update_swap(swap);
    running->wait();
    EXPECT_TRUE(wait_for([&] { return !fs::exists(swap.new_exe) && !fs::exists(swap.script); }))
        << "the script neither moved the new program nor removed itself";
    EXPECT_TRUE(slurp(swap.exe) == new_bytes) << "the program in place is not the new one";
  }
}

// --- platform: batch files, regular files, long paths, Windows' own error texts -----------

// A batch file runs in cmd. Its arguments arrive whole with the characters cmd would take
// for its own, and an argument that quotes cannot keep plain is refused before anything
// runs: none becomes a command.
TEST(WindowsProcess, BatchFileArgumentsStayPlainTextForCmd) {
  TempDir dir;
  const fs::path bat = dir.path() / "run me & see.bat";
  std::ofstream(bat, std::ios::binary) << "@echo off\r\n\"" << child_exe().string() << "\" args %*\r\n";
  const std::vector<std::string> plain = {"a & b", "x|y", "<in>", "c:\\dir\\", "^caret", "(paren)", "!bang!", "--all"};
  auto run = platform::run_captured(platform::script_run(bat, plain), 60s);
  std::string want;
  for (const auto& a : plain) want += "arg:" + a + "\r\n";
  EXPECT_EQ(run.out, want) << run.err;
  EXPECT_EQ(run.code, 0);

  const fs::path injected = fs::temp_directory_path() / "injected.txt";
  fs::remove(injected);
  for (const std::string bad : {R"(" & echo INJECTED> %TEMP%\injected.txt & ")", "%TEMP%", "two\nlines", "say \"hi\""}) {
    try {
      platform::run_captured(platform::script_run(bat, {"tasks", bad}), 60s);
      ADD_FAILURE() << "ran with " << bad;
    } catch (const platform::SpawnError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("refused argument \"" + bad + "\": a batch file runs in cmd", 0), 0u) << e.what();
      EXPECT_FALSE(e.not_found());
    }
  }
  EXPECT_FALSE(fs::exists(injected));
}

// Opening a named pipe, a serial port or the console for reading is refused at once: reading
// them would wait for data that may never come (on the window thread, for a picture).
TEST(WindowsFiles, OnlyARegularFileIsOpenedForReading) {
  TempDir dir;
  const fs::path file = dir.path() / "a.png";
  std::ofstream(file) << "x";
  std::error_code ec;
  EXPECT_TRUE(platform::File::open_regular(file, ec).is_open()) << ec.message();
  const std::wstring pipe = L"\\\\.\\pipe\\quortest-" + std::to_wstring(GetCurrentProcessId());
  HANDLE server = CreateNamedPipeW(pipe.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  for (const fs::path& p :
       {fs::path(pipe), fs::path("COM1"), fs::path("NUL"), dir.path() / "nul.png", fs::path("CON"), dir.path()}) {
    platform::File f = platform::File::open_regular(p, ec);
    EXPECT_FALSE(f.is_open()) << p;
    EXPECT_TRUE(ec) << p;
  }
  CloseHandle(server);
}

// A name finds its entry as the file system resolves it (letter case, the 8.3 short name),
// and the platform tells the name the entry is stored under and what the entry is, so the
// launcher never takes another file's name for a free one. Full paths include network shares.
TEST(WindowsFiles, NamesAndIdentitiesAsTheFileSystemResolvesThem) {
  TempDir dir;
  std::ofstream(dir.path() / "longfilename-alpha.jar") << "alpha";
  std::ofstream(dir.path() / "Beta.jar") << "beta";
  wchar_t short_path[MAX_PATH];
  const DWORD n = GetShortPathNameW((dir.path() / "longfilename-alpha.jar").c_str(), short_path, MAX_PATH);
  ASSERT_GT(n, 0u);
  const fs::path short_name = fs::path(std::wstring(short_path, n)).filename();
  ASSERT_NE(short_name, fs::path("longfilename-alpha.jar"));
  std::error_code ec;
  EXPECT_EQ(platform::stored_name(dir.path() / short_name, ec), fs::path("longfilename-alpha.jar")) << ec.message();
  EXPECT_EQ(platform::stored_name(dir.path() / "BETA.JAR", ec), fs::path("Beta.jar")) << ec.message();
  EXPECT_EQ(platform::stored_name(dir.path() / "gone.jar", ec), std::nullopt);
  EXPECT_FALSE(ec) << ec.message();

  const auto alpha = platform::file_identity(dir.path() / "longfilename-alpha.jar", ec);
  ASSERT_TRUE(alpha) << ec.message();
  EXPECT_EQ(platform::file_identity(dir.path() / short_name, ec), alpha);
  EXPECT_NE(platform::file_identity(dir.path() / "beta.jar", ec), alpha);
  EXPECT_EQ(platform::file_identity(dir.path() / "gone.jar", ec), std::nullopt);
  EXPECT_FALSE(ec) << ec.message();

  const struct {
    const wchar_t* path;
    bool full;
  } paths[] = {{L"C:\\x\\p.zip", true},
               {L"c:/x/p.zip", true},
               {L"\\\\server\\share\\p.zip", true},
               {L"//server/share/p.zip", true},
               {L"\\\\?\\C:\\p.zip", true},
               {L"\\\\server", false},
               {L"\\\\server\\", false},
               {L"C:p.zip", false},
               {L"\\p.zip", false},
               {L"p.zip", false}};
  for (const auto& c : paths) EXPECT_EQ(platform::is_full_path(c.path), c.full) << fs::path(c.path).string();
}

// Folders deeper than the old 260-character limit are written, listed, read and removed
// through the platform's calls (the C runtime's folder listing stops at that limit).
TEST(WindowsFiles, PathsPastTheOldLimitAreWrittenListedAndRemoved) {
  TempDir dir;
  const fs::path top = dir.path() / "instance";
  fs::create_directories(top);
  fs::path deep = top;
  while (deep.wstring().size() < 320) {
    deep /= std::string(40, 'd');
    ASSERT_TRUE(CreateDirectoryW(platform::long_path(deep).c_str(), nullptr)) << GetLastError();
  }
  std::error_code ec;
  platform::File f = platform::File::create(deep / "level.dat", {}, ec);
  ASSERT_FALSE(ec) << ec.message();
  ASSERT_FALSE(f.write_all("world", 5));
  ASSERT_FALSE(f.close());
  fs::path walk = top;
  for (;;) {
    auto entries = platform::list_folder(walk, ec);
    ASSERT_FALSE(ec) << quor::describe_error(ec);
    ASSERT_EQ(entries.size(), 1u);
    walk /= entries[0].name;
    if (entries[0].kind == platform::EntryKind::File) break;
    EXPECT_EQ(entries[0].kind, platform::EntryKind::Folder);
  }
  EXPECT_EQ(walk, deep / "level.dat");
  platform::File in = platform::File::open_regular(walk, ec);
  char buf[8] = {};
  EXPECT_EQ(in.read(buf, sizeof buf, ec), 5u);
  in.close();
  fs::path failed;
  EXPECT_FALSE(platform::remove_tree(top, &failed)) << failed;
  EXPECT_FALSE(platform::entry_kind(top, ec));
  EXPECT_FALSE(ec);
}

// The platform's folder making and file removal reach past that limit too: a deep folder
// made in one call, a read-only file in it removed, and removing what is gone already is done.
TEST(WindowsFiles, FoldersPastTheOldLimitAreMadeAndFilesThereRemoved) {
  TempDir dir;
  fs::path deep = dir.path() / "instance";
  while (deep.wstring().size() < 320) deep /= std::string(40, 'd');
  ASSERT_FALSE(platform::make_directories(deep / "config")) << deep;
  std::error_code ec;
  EXPECT_EQ(platform::entry_kind(deep / "config", ec), platform::EntryKind::Folder) << quor::describe_error(ec);
  const fs::path file = deep / "config" / "a.toml";
  platform::File f = platform::File::create(file, {}, ec);
  ASSERT_FALSE(ec) << quor::describe_error(ec);
  ASSERT_FALSE(f.close());
  ASSERT_TRUE(SetFileAttributesW(platform::long_path(file).c_str(), FILE_ATTRIBUTE_READONLY)) << GetLastError();
  EXPECT_FALSE(platform::remove_file(file));
  EXPECT_FALSE(platform::entry_kind(file, ec));
  EXPECT_FALSE(platform::remove_file(file)) << "gone already";
  EXPECT_FALSE(platform::remove_file(deep / "nothing" / "here.txt"));
  EXPECT_TRUE(platform::names_nothing(platform::remove_entry(file)));
  EXPECT_EQ(platform::make_directories(file.parent_path()), std::error_code());
  fs::path failed;
  EXPECT_FALSE(platform::remove_tree(dir.path() / "instance", &failed)) << failed;
}

// Windows' codes come with Windows' texts, not with the C library's texts of the same
// numbers ("Broken pipe" for a file in use, "No such process" for a missing folder).
TEST(WindowsErrors, WindowsCodesGetWindowsOwnTexts) {
  for (int code : {ERROR_SHARING_VIOLATION, ERROR_PATH_NOT_FOUND, ERROR_INVALID_NAME}) {
    const std::string text = quor::describe_error(std::error_code(code, std::system_category()));
    EXPECT_EQ(text, platform::system_message(code) + " (os error " + std::to_string(code) + ")");
    EXPECT_EQ(text.find(std::strerror(code)), std::string::npos) << text;
  }
  TempDir dir;
  const fs::path file = dir.path() / "in use.txt";
  std::ofstream(file) << "x";
  HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::error_code ec;
  platform::File::create(file, {}, ec);
  CloseHandle(held);
  EXPECT_EQ(ec.value(), ERROR_SHARING_VIOLATION);
  EXPECT_EQ(quor::AppError::io(ec).display(),
            "IO-Fehler: " + platform::system_message(ERROR_SHARING_VIOLATION) + " (os error 32)");
}

// --- base: the owned-file store with two writers --------------------------------------------

TEST(WindowsOwnedFiles, TwoProcessesCountingUnderTheLockLoseNoUpdate) {
  TempDir dir;
  const fs::path file = dir.path() / "counter.json";
  auto a = start_child({"count", file.string(), "40"});
  auto b = start_child({"count", file.string(), "40"});
  EXPECT_EQ(a->wait(), 0);
  EXPECT_EQ(b->wait(), 0);
  EXPECT_EQ(slurp(file), "80");
  // Only the file and its lock file remain: no temporary was left behind.
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"counter.json", "counter.json.lock"}));
}

// Replaces the file under a handle that `hold` opens (and may close meanwhile); whether the
// new content landed. A failed replace leaves the old content and no temporary.
bool replace_while_held(const std::function<void(const fs::path&)>& hold) {
  TempDir dir;
  const fs::path file = dir.path() / "profiles.json";
  quor::base::write_file_atomic(file, "old");
  hold(file);
  bool replaced = true;
  try {
    quor::base::write_file_atomic(file, "new");
  } catch (const quor::AppError&) {
    replaced = false;
  }
  EXPECT_EQ(slurp(file), replaced ? "new" : "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << "a temporary was left";
  return replaced;
}

// The launcher's own readers share deletion, so a page or a second instance reading an
// owned file never stands in the way of its next write.
TEST(WindowsOwnedFiles, ReplacingAFileItsOwnReaderHasOpen) {
  platform::File reader;
  EXPECT_TRUE(replace_while_held([&](const fs::path& file) {
    std::error_code ec;
    reader = platform::File::open_read(file, false, ec);
    ASSERT_FALSE(ec) << ec.message();
  }));
}

// Another program's handle that does not share deletion is waited out while it is
// short-lived; one held on is reported instead of waited for without end.
TEST(WindowsOwnedFiles, ReplacingAFileAnotherProgramHoldsOpen) {
  for (bool brief : {true, false}) {
    SCOPED_TRACE(brief ? "closed after 200 ms" : "held throughout");
    HANDLE foreign = INVALID_HANDLE_VALUE;
    std::thread closer;
    bool replaced = replace_while_held([&](const fs::path& file) {
      foreign = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                            nullptr);
      ASSERT_NE(foreign, INVALID_HANDLE_VALUE);
      if (brief)
        closer = std::thread([&] {
          std::this_thread::sleep_for(200ms);
          CloseHandle(std::exchange(foreign, INVALID_HANDLE_VALUE));
        });
    });
    if (closer.joinable()) closer.join();
    if (foreign != INVALID_HANDLE_VALUE) CloseHandle(foreign);
    EXPECT_EQ(replaced, brief);
  }
}

// --- util: CNG digests and archives ---------------------------------------------------------

TEST(WindowsDigests, KnownValuesFromTheSystemsProvider) {
  struct Case {
    std::string input, sha1, sha256, md5;
  };
  for (const Case& c : std::vector<Case>{
           {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", "d41d8cd98f00b204e9800998ecf8427e"},
           {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d",
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", "900150983cd24fb0d6963f7d28e17f72"},
       }) {
    EXPECT_EQ(quor::util::sha1_hex(c.input), c.sha1);
    EXPECT_EQ(quor::util::sha256_hex(c.input), c.sha256);
    EXPECT_EQ(quor::util::md5_hex(c.input), c.md5);
  }
  TempDir dir;
  const fs::path big = dir.path() / "big.bin";
  std::ofstream(big, std::ios::binary) << std::string(3 << 20, 'a');
  EXPECT_EQ(quor::util::file_sha1_hex(big), quor::util::sha1_hex(std::string(3 << 20, 'a')));
  EXPECT_EQ(quor::util::sha512_hex("abc").substr(0, 16), "ddaf35a193617aba");
}

TEST(WindowsArchives, ZipRoundTripAndEscapingEntriesSkipped) {
  TempDir dir;
  const std::string zip = quor::util::zip_write_to_memory({{"bin/", ""},
                                                           {"bin/java.exe", "MZ fake"},
                                                           {"../escape.txt", "outside"},
                                                           {"C:/abs.txt", "drive"},
                                                           {"aux.txt", "reserved name"}});
  auto res = quor::util::extract_archive_memory(zip, dir.path() / "out");
  EXPECT_EQ(slurp(dir.path() / "out" / "bin" / "java.exe"), "MZ fake");
  EXPECT_FALSE(fs::exists(dir.path() / "escape.txt"));
  EXPECT_EQ(res.written, (std::vector<std::string>{"bin/java.exe"}));
  EXPECT_EQ(res.skipped.size(), 3u) << ::testing::PrintToString(res.skipped);
}

// --- auth: the credential manager -----------------------------------------------------------

TEST(WindowsCredentials, WriteReadReplaceDeleteRoundTrip) {
  auto store = quor::auth::make_system_backend();
  const std::string key = "mc_token:wintest" + std::to_string(platform::current_process_id());
  EXPECT_EQ(store->get(key), std::nullopt);
  store->set(key, "first secret");
  EXPECT_EQ(store->get(key), "first secret");
  store->set(key, "zweites Geheimnis äöü");
  EXPECT_EQ(store->get(key), "zweites Geheimnis äöü");
  EXPECT_TRUE(store->remove(key));
  EXPECT_FALSE(store->remove(key));
  EXPECT_EQ(store->get(key), std::nullopt);
}

TEST(WindowsCredentials, MissingEntryHasTheStoresOwnText) {
  quor::auth::set_token_backend(nullptr);
  const std::string key = "msa_refresh:nobody" + std::to_string(platform::current_process_id());
  try {
    quor::auth::credential_delete(key);
    FAIL() << "no error";
  } catch (const quor::AppError& e) {
    EXPECT_NE(std::string(e.what()).find(quor::auth::kNoEntryText), std::string::npos) << e.what();
  }
}

// --- discord over a named pipe --------------------------------------------------------------

// One connection on a named pipe of this test's own: reads the handshake, answers with
// `answer` as a frame, then keeps what the client sends until it closes.
class FakeDiscordPipe {
 public:
  explicit FakeDiscordPipe(std::string answer) : answer_(std::move(answer)) {
    name_ = "\\\\.\\pipe\\quor-test-discord-" + std::to_string(platform::current_process_id());
    std::wstring w(name_.begin(), name_.end());
    pipe_ = CreateNamedPipeW(w.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, 65536, 65536,
                             0, nullptr);
    thread_ = std::thread([this] { serve(); });
  }
  ~FakeDiscordPipe() {
    finish();
    CloseHandle(pipe_);
  }
  const std::string& name() const { return name_; }
  // Waits until the client has gone and everything it sent is read.
  void finish() {
    if (thread_.joinable()) thread_.join();
  }
  std::string handshake;
  std::string rest;

 private:
  std::string read_frame() {
    char head[8];
    DWORD got = 0, n = 0;
    while (got < 8 && ReadFile(pipe_, head + got, 8 - got, &n, nullptr) && n) got += n;
    if (got < 8) return {};
    uint32_t len;
    std::memcpy(&len, head + 4, 4);
    std::string body(len, '\0');
    got = 0;
    while (got < len && ReadFile(pipe_, body.data() + got, len - got, &n, nullptr) && n) got += n;
    return body;
  }
  void serve() {
    if (!ConnectNamedPipe(pipe_, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) return;
    handshake = read_frame();
    DWORD n = 0;
    WriteFile(pipe_, answer_.data(), static_cast<DWORD>(answer_.size()), &n, nullptr);
    for (std::string f; !(f = read_frame()).empty();) rest += f;
  }
  std::string answer_, name_;
  HANDLE pipe_;
  std::thread thread_;
};

TEST(WindowsDiscordPipe, HandshakeReadyAndActivityOverTheNamedPipe) {
  using namespace quor::discord;
  FakeDiscordPipe peer(encode_frame(kFrame, {{"cmd", "DISPATCH"}, {"evt", "READY"}}));
  {
    auto client = IpcClient::connect("12345", {"\\\\?\\pipe\\quor-no-such-pipe", peer.name()}, 10s);
    ASSERT_TRUE(client);
    client->set_activity({{"details", "Spielt Fabric"}}, 42);
  }
  peer.finish();
  EXPECT_EQ(quor::Json::parse(peer.handshake), quor::Json({{"v", 1}, {"client_id", "12345"}}));
  auto sent = quor::Json::parse(peer.rest);
  EXPECT_EQ(sent["cmd"], "SET_ACTIVITY");
  EXPECT_EQ(sent["args"]["pid"], 42);
  EXPECT_EQ(sent["args"]["activity"]["details"], "Spielt Fabric");
}

TEST(WindowsDiscordPipe, NoListeningPipeGivesNoClient) {
  EXPECT_EQ(platform::connect_first_local({"\\\\?\\pipe\\quor-no-such-pipe-1", "\\\\?\\pipe\\quor-no-such-pipe-2"}), nullptr);
}

}  // namespace
