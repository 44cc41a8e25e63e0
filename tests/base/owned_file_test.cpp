// The owned-file store under hostile and failing file systems: only regular files are read
// and replaced, and a write that fails at any step leaves the old file whole.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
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
}

// A file that is there but cannot be read (no permission, as one run with sudo leaves it; past
// the read cap) is no empty file: the player's data is neither read as empty nor replaced by
// what a writer built from nothing, and the error says what is wrong and what to do. A cache
// the launcher can build again starts afresh instead.
TEST(OwnedFileUnreadable, IsNeitherReadAsEmptyNorReplaced) {
  testkit::TempDir dir;
  const fs::path file = dir.path() / "owned-data" / "profiles.json";
  const std::string at = base::path_utf8(file);
  struct Case {
    const char* what;
    bool too_large;  // else every read of the file is refused
    std::string error;
  };
  const Case cases[] = {
      {"no permission", false,
       "IO-Fehler: " + at + " lässt sich nicht lesen (" + describe_error(std::make_error_code(std::errc::permission_denied)) +
           "). Damit nichts verloren geht, bleibt sie, wie sie ist. Gib deinem Benutzer Lese- und Schreibrecht auf die "
           "Datei (nach einem Start mit sudo gehört sie oft root) und versuche es erneut."},
      {"past the cap", true,
       "IO-Fehler: " + at +
           " lässt sich nicht lesen (File too large). Damit nichts verloren geht, bleibt sie, wie sie ist. Sie ist größer "
           "als 256 MiB, mehr als der Launcher liest. Verschiebe sie an einen anderen Ort (der Launcher beginnt dann mit "
           "einer neuen Datei) und versuche es erneut."},
  };
  for (const auto& c : cases) {
    auto store = json_store(file);
    store.save(Json::array({"old"}));
    if (c.too_large) fs::resize_file(file, base::kMaxWholeFileBytes + 1);
    const auto size = fs::file_size(file);
    {
      std::optional<testkit::FailingFiles> refused;
      if (!c.too_large) refused.emplace(testkit::FileOp::OpenRead, "profiles.json", std::errc::permission_denied);
      const std::vector<std::pair<const char*, std::function<void()>>> uses = {
          {"load", [&] { store.load(); }},
          {"read", [&] { store.read(); }},
          {"save", [&] { store.save(Json::array({"new"})); }},
          {"update", [&] { store.update([](Json& j) { j.push_back("more"); }); }},
          {"bytes", [&] { base::OwnedFile([file] { return file; }).write("new"); }},
      };
      for (const auto& [use, fn] : uses) EXPECT_EQ(error_of(fn), c.error) << c.what << ": " << use;
    }
    EXPECT_EQ(fs::file_size(file), size) << c.what;
    if (!c.too_large) {
      EXPECT_EQ(slurp(file), R"([
  "old"
])") << c.what;
    }
    EXPECT_EQ(names(file.parent_path()), (std::vector<std::string>{"profiles.json", "profiles.json.lock"})) << c.what;

    const base::JsonStore<Json> cache([file] { return file; }, [](const Json& j) { return j; },
                                      [](const Json& j) { return j; }, [] { return Json::array(); },
                                      base::WhenUnreadable::StartAfresh);
    {
      std::optional<testkit::FailingFiles> refused;
      if (!c.too_large) refused.emplace(testkit::FileOp::OpenRead, "profiles.json", std::errc::permission_denied);
      EXPECT_EQ(cache.load(), Json::array()) << c.what;
      cache.save(Json::array({"cached"}));
    }
    EXPECT_EQ(cache.load(), Json::array({"cached"})) << c.what;
  }
}

#ifndef _WIN32
// A FIFO, a device, a socket or a loop of links where an owned file belongs: a read neither
// hangs nor allocates without end, a read and a save are clear errors, and what is there is
// left as it is.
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
    const std::string unreadable = "IO-Fehler: " + base::path_utf8(file) + " lässt sich nicht lesen (";
    EXPECT_EQ(error_of([&] { store.load(); }).substr(0, unreadable.size()), unreadable) << c.what;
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
  // A file that tells no size (the system's own texts) is read whole all the same, and held to
  // the limit while it is read.
  const auto status = base::read_file("/proc/self/status", ec);
  ASSERT_TRUE(status) << ec.message();
  EXPECT_NE(status->find("\nPid:"), std::string::npos);
  EXPECT_EQ(base::read_file("/proc/self/status", ec, 16), std::nullopt);
  EXPECT_EQ(ec, platform::FileError::TooLarge);
}
#endif
