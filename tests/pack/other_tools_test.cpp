// Ordinary packs written by other tools (Info-ZIP, Python's zipfile, the JDK's jar) and by the
// launcher itself import whole: each tool's own habits (data descriptors after streamed data,
// Zip64 records, comments, names beyond ASCII, content that shrinks a thousandfold) are no
// reason to refuse a pack. The fixtures are made by the tools at test time.
#include <gtest/gtest.h>

#include <algorithm>
#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>
#include <cstdlib>

#include "app/profiles.h"
#include "base/coro.h"
#include "base/endpoints.h"
#include "base/fileio.h"
#include "base/paths.h"
#include "kit/scoped.h"
#include "kit/temp_home.h"
#include "pack/export.h"
#include "pack/import.h"
#include "pack_fixture.h"

namespace quor::pack {
namespace {

namespace fs = std::filesystem;
using testing::tree;
using testkit::spit;

// Writes the folder of a pack (records and instance files) that the tools zip.
constexpr const char* kPython = R"(import os, sys, zipfile
mode = sys.argv[1]
method = zipfile.ZIP_STORED if mode == 'stored' else zipfile.ZIP_DEFLATED
with zipfile.ZipFile('../p.zip', 'w', method) as z:
    for root, dirs, files in os.walk('.'):
        for d in sorted(dirs):
            z.write(os.path.join(root, d)[2:])
        for f in sorted(files):
            path = os.path.join(root, f)[2:]
            if mode == 'zip64':
                with open(path, 'rb') as src, z.open(path, 'w', force_zip64=True) as dst:
                    dst.write(src.read())
            else:
                z.write(path)
)";

// Gives each case a home folder and a pack folder `src`: the pack's records at the top, the
// instance files under `instance`, which the tools then zip.
class OtherTools : public ::testing::Test {
 protected:
  void SetUp() override {
    // A closed local port, so any Modrinth look-up during an import fails at once instead of
    // reaching the network.
    base::set_endpoint_override("modrinth", "http://127.0.0.1:9");
    spit(src / "quorprofile.json", R"({"name":"Fremd"})");
    spit(src / "modlist.json", R"({"mods":[]})");
    const fs::path instance = src / "instance";
    spit(instance / "options.txt", "fov:90\n");
    spit(instance / "mods" / "own.jar", "jar bytes");
    spit(instance / "config" / "empty.cfg", "");
    // A name beyond ASCII, in a file large enough to be deflated rather than stored.
    spit(instance / base::utf8_path("saves/Welt Über/level.dat"), std::string(200000, 'l'));
    // 4 << 20 is 4,194,304 zero bytes, a file that shrinks to almost nothing when deflated.
    spit(instance / "saves" / "cache.bin", std::string(4 << 20, '\0'));
    std::string noise(300000, '\0');
    uint32_t x = 1;
    // Fills the file with pseudo-random bytes taken from the top of the running state, content
    // that barely compresses.
    for (auto& c : noise) c = static_cast<char>((x = x * 1103515245 + 12345) >> 24);
    spit(instance / "saves" / "noise.dat", noise);
    // An empty folder that must come back too: `tree` compares folders as well as files.
    fs::create_directories(instance / "resourcepacks");
    // The script sits beside `src`, so the commands reach it as `../zip.py`.
    spit(dir.path() / "zip.py", kPython);
    spit(dir.path() / "comment.txt", "Ein Pack\nmit Kommentar\n");
  }
  void TearDown() override { base::set_endpoint_override("modrinth", ""); }

  // Runs the import coroutine on the task executor and blocks on its future, so an exception
  // thrown inside reaches the caller through `get`.
  ImportResult run(const fs::path& pack) {
    return asio::co_spawn(base::task_executor(),
                          import_pack(std::make_shared<testing::RecordingSink>(), base::path_utf8(pack), {}), asio::use_future)
        .get();
  }

  testkit::TempHome home;
  testkit::TempDir dir;
  // `src` lies inside `dir`, so `../p.zip` written from `src` lands at `dir.path() / "p.zip"`.
  fs::path src = dir.path() / "src";
};

TEST_F(OtherTools, PacksOtherToolsWriteImportWhole) {
  struct Case {
    const char* what;
    std::string command;  // run in the pack's folder, writes ../p.zip
  } cases[] = {
      {"Info-ZIP", "zip -qr ../p.zip ."},
      {"Info-ZIP to a pipe", "zip -qr - . | cat > ../p.zip"},
      {"Info-ZIP with Zip64 records", "zip -qr -fz ../p.zip ."},
      {"Info-ZIP with an archive comment", "zip -qr -z ../p.zip . < ../comment.txt"},
      {"Info-ZIP with entry comments", "seq 40 | sed 's/.*/eine Zeile/' | zip -qr -c ../p.zip ."},
      {"Python zipfile, deflated", "python3 ../zip.py deflate"},
      {"Python zipfile, stored", "python3 ../zip.py stored"},
      {"Python zipfile, Zip64", "python3 ../zip.py zip64"},
      {"jar", "jar cf ../p.zip ."},
      {"jar, stored", "jar cf0 ../p.zip ."},
  };
  for (const auto& c : cases) {
    // Each case starts with no archive, since Info-ZIP updates an existing one instead of writing
    // a new one.
    fs::remove(dir.path() / "p.zip");
    // The source path is wrapped in single quotes for the shell.
    const std::string shell = "cd '" + src.string() + "' && " + c.command;
    ASSERT_EQ(std::system(shell.c_str()), 0) << c.what;
    ImportResult r;
    const std::string err = testkit::error_of([&] { r = run(dir.path() / "p.zip"); });
    ASSERT_EQ(err, "") << c.what;
    // Only the instance files are compared; the records at the top of the pack are not instance
    // files.
    EXPECT_EQ(tree(base::instances_dir() / base::utf8_path(r.profile.folder)), tree(src / "instance")) << c.what;
    // An empty `left_out` means no entry was skipped.
    EXPECT_TRUE(r.left_out.empty()) << c.what << ": " << ::testing::PrintToString(r.left_out);
    EXPECT_EQ(r.profile.name, "Fremd") << c.what;
  }
}

// A region cache of zeros shrinks to a thousandth in the launcher's own pack; the pack comes
// back whole.
TEST_F(OtherTools, TheLaunchersOwnPackOfHighlyCompressibleFilesImportsWhole) {
  auto p = app::default_profile();
  p.name = "Nullen";
  p = app::save_profile(p);
  const fs::path instance = app::instance_dir(p.id);
  fs::create_directories(instance / "mods");
  spit(instance / "saves" / "W" / "region" / "r.0.0.mca", "");
  // Grows the file to 80 << 20 = 83,886,080 bytes without writing them; the new length reads as
  // zeros.
  fs::resize_file(instance / "saves" / "W" / "region" / "r.0.0.mca", 80 << 20);
  spit(instance / "config" / "a.cfg", std::string(1 << 20, 'a'));
  const fs::path pack = dir.path() / "nullen.quorpack";
  export_profile(p.id, base::path_utf8(pack));
  // Together with the 1 MiB config file, over 81 MiB must fit in under 1 MiB of pack.
  ASSERT_LT(fs::file_size(pack), 1u << 20);

  // A second, empty home, so the import makes a new profile rather than meeting the one just
  // exported.
  testkit::TempHome fresh;
  base::set_endpoint_override("modrinth", "http://127.0.0.1:9");
  ImportResult r;
  ASSERT_EQ(testkit::error_of([&] { r = run(pack); }), "");
  const fs::path back = base::instances_dir() / base::utf8_path(r.profile.folder);
  const std::string region = testkit::slurp(back / "saves" / "W" / "region" / "r.0.0.mca");
  EXPECT_EQ(region.size(), 80u << 20);
  // The 80 MiB region is checked here on its own, byte by byte.
  EXPECT_TRUE(std::all_of(region.begin(), region.end(), [](char c) { return c == 0; }));
  // With the region file gone from both sides, the last comparison holds only the small files.
  for (const fs::path& d : {back, instance}) fs::remove(d / "saves" / "W" / "region" / "r.0.0.mca");
  EXPECT_EQ(tree(back), tree(instance));
}

}  // namespace
}  // namespace quor::pack
