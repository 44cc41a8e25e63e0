#include <gtest/gtest.h>

#include <optional>

#include "app/profiles.h"
#include "jars.h"
#include "kit/failing_files.h"
#include "kit/fake_server.h"
#include "kit/scoped.h"
#include "mods/mod_files.h"
#include "mods/scan.h"
#include "mods_folder.h"
#include "util/digest.h"

// Served by the loopback fake, so not among the tests the Windows build runs under Wine.
namespace quor::mods {
namespace {
namespace fs = std::filesystem;
using testkit::error_of;
using testkit::FixEntry;
using testkit::listing;
using namespace testjars;

using ModDownload = ProfileModsFolder;

// A mod download is written under one temporary name beside its place and renamed once onto
// it; a download that fails (its digest, or any file step) leaves the folder as it was.
TEST_F(ModDownload, ADownloadTakesItsPlaceInOneRenameOrLeavesNothing) {
  using testkit::FileOp;
  const std::string old_jar = jar({FixEntry::file("fabric.mod.json", fabric_json("sodium", "S"))});
  const std::string new_jar = jar({FixEntry::file("fabric.mod.json", fabric_json("sodium", "S", R"(,"x":1)"))});
  testkit::FakeServer srv;
  srv.route("/sodium.jar", testkit::FakeResponse::bytes(new_jar));
  const auto digest = std::make_pair(std::string("sha1"), util::sha1_hex(new_jar));
  const fs::path target = dir / "sodium-2.jar";
  const std::string mismatch = "Hash-Verifikation fehlgeschlagen fuer " + base::path_utf8(target);
  struct Case {
    const char* what;
    std::optional<FileOp> fails;
    util::ExpectedDigest expected;
    std::string error;  // its start; empty: none
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {"verified", std::nullopt, digest, "", {"sodium-2.jar"}},
      {"another digest", std::nullopt, std::make_pair(std::string("sha1"), util::sha1_hex("x")), mismatch, {"sodium-1.jar"}},
      {"creating", FileOp::Create, digest, testkit::no_space_text(), {"sodium-1.jar"}},
      {"writing", FileOp::Write, digest, testkit::no_space_text(), {"sodium-1.jar"}},
      {"closing", FileOp::Close, digest, testkit::no_space_text(), {"sodium-1.jar"}},
      {"renaming", FileOp::Rename, digest, testkit::no_space_text(), {"sodium-1.jar"}},
  };
  for (const auto& c : cases) {
    fs::remove_all(dir);
    put(dir, "sodium-1.jar", old_jar);
    // Every rename in the mods folder is counted; the one named in the case also fails.
    testkit::FailingFiles renames(FileOp::Rename, "/mods/", std::errc::no_space_on_device, 1 << 30);
    std::string error;
    {
      std::optional<testkit::FailingFiles> fail;
      if (c.fails) fail.emplace(*c.fails, "sodium");
      error = error_of([&] { download_mod_file(id, srv.url("/sodium.jar"), c.expected, target); });
    }
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.what;
    EXPECT_EQ(c.error.empty(), error.empty()) << c.what << ": " << error;
    EXPECT_EQ(listing(dir), c.after) << c.what;
    if (c.error.empty()) {
      EXPECT_EQ(testkit::slurp(target), new_jar) << c.what;
      EXPECT_EQ(renames.seen(), 1) << c.what;
    } else {
      EXPECT_EQ(testkit::slurp(dir / "sodium-1.jar"), old_jar) << c.what;
    }
  }
}

}  // namespace
}  // namespace quor::mods
