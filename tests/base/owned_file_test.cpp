// The owned-file store under hostile and failing file systems: only regular files are read
// and replaced, and a write that fails at any step leaves the old file whole.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/fileio.h"
#include "base/json_store.h"
#include "kit/failing_files.h"
#include "kit/temp_home.h"
#include "platform/file.h"

using namespace quor;
using quor::testkit::slurp;
using quor::testkit::spit;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> names(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::string error_of(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const AppError& e) {
    return e.display();
  }
  return "";
}

base::JsonStore<Json> json_store(const fs::path& file) {
  return base::JsonStore<Json>([file] { return file; }, [](const Json& j) { return j; }, [](const Json& j) { return j; },
                               [] { return Json::array(); });
}

}  // namespace

// Whatever step of a save fails (the folder, the temporary file, a write, the flush to disk,
// the close, the rename), the save reports the system's error, the file keeps its old
// content and no temporary file is left beside it.
TEST(OwnedFileFailures, EveryStepOfASaveKeepsTheOldFile) {
  testkit::TempDir dir;
  const fs::path file = dir.path() / "owned-data" / "profiles.json";
  auto store = json_store(file);
  for (auto op : testkit::kWriteOps) {
    store.save(Json::array({"old"}));
    {
      testkit::FailingFiles fail(op, "owned-data");
      EXPECT_EQ(error_of([&] { store.save(Json::array({std::string(200000, 'n')})); }), testkit::no_space_text())
          << file_op_name(op);
      EXPECT_EQ(error_of([&] { store.update([](Json& j) { j.push_back("more"); }); }), testkit::no_space_text())
          << file_op_name(op);
    }
    EXPECT_EQ(store.load(), Json::array({"old"})) << file_op_name(op);
    EXPECT_EQ(names(file.parent_path()), (std::vector<std::string>{"profiles.json", "profiles.json.lock"}))
        << file_op_name(op);
  }
  // A file that cannot be read is lenient: it reads as empty, and nothing is written.
  testkit::FailingFiles fail(testkit::FileOp::OpenRead, "owned-data");
  EXPECT_EQ(store.load(), Json::array());
}

#ifndef _WIN32
// A FIFO, a device, a socket or a loop of links where an owned file belongs: a read neither
// hangs nor allocates without end, a save is a clear error, and what is there is left as it is.
TEST(OwnedFileKinds, OnlyRegularFilesAreReadOrReplaced) {
  testkit::TempDir dir;
  const fs::path data = dir.path() / "data";
  fs::create_directories(data);
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> arrange;
    std::string error;  // of a save; the path follows for "Keine reguläre Datei: "
  };
  const std::string not_regular = "IO-Fehler: Keine reguläre Datei: ";
  const Case cases[] = {
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, not_regular},
      {"link to the zero device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, not_regular},
      {"link to the null device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }, not_regular},
      {"loop of links",
       [](const fs::path& p) {
         fs::create_symlink(p.string() + ".other", p);
         fs::create_symlink(p, p.string() + ".other");
       },
       "IO-Fehler: Too many levels of symbolic links (os error 40)"},
  };
  for (const auto& c : cases) {
    const fs::path file = data / "config.json";
    fs::remove_all(data);
    fs::create_directories(data);
    c.arrange(file);
    const auto before = fs::symlink_status(file).type();
    auto store = json_store(file);
    EXPECT_EQ(store.load(), Json::array()) << c.what;
    EXPECT_EQ(base::read_file(file), std::nullopt) << c.what;
    const std::string err = error_of([&] { store.save(Json::array({"new"})); });
    EXPECT_EQ(err.substr(0, c.error.size()), c.error) << c.what;
    EXPECT_EQ(fs::symlink_status(file).type(), before) << c.what << ": left as it was";
    for (const auto& n : names(data))
      EXPECT_TRUE(n.starts_with("config.json")) << c.what << ": nothing new beside it: " << n;
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null")) << "the device is still a device";
}

// A link that leads into a folder that is not there gets no folders made for it, and a file
// larger than any the launcher keeps is not read whole.
TEST(OwnedFileKinds, DanglingLinksMakeNoFoldersAndReadsAreBounded) {
  testkit::TempDir dir;
  const fs::path data = dir.path() / "data", elsewhere = dir.path() / "elsewhere";
  fs::create_directories(data);
  fs::create_symlink(elsewhere / "deep" / "config.json", data / "config.json");
  base::OwnedFile owned([data] { return data / "config.json"; });
  EXPECT_EQ(error_of([&] { owned.write("{}"); }), "IO-Fehler: No such file or directory (os error 2)");
  EXPECT_FALSE(fs::exists(elsewhere));

  spit(data / "big.json", std::string(4096, ' '));
  std::error_code ec;
  EXPECT_EQ(base::read_file(data / "big.json", ec, 4095), std::nullopt);
  EXPECT_EQ(ec, platform::FileError::TooLarge);
  EXPECT_EQ(base::read_file(data / "big.json", ec, 4096)->size(), 4096u);
}
#endif
