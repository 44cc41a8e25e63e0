// Packs whose zip parts disagree, names beyond ASCII, and pack files written and read under
// failure. Nothing here needs the network or anything of Linux: the Windows build runs it too.
#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>

#include "app/profiles.h"
#include "base/coro.h"
#include "base/endpoints.h"
#include "base/fileio.h"
#include "base/paths.h"
#include "kit/failing_files.h"
#include "kit/scoped.h"
#include "kit/temp_home.h"
#include "kit/zipfix.h"
#include "pack/export.h"
#include "pack/import.h"
#include "pack_fixture.h"
#include "platform/files.h"
#include "util/archive.h"
#include "util/zip_index.h"

namespace quor::pack {
namespace {

namespace fs = std::filesystem;
using testing::RecordingSink;
using testing::tree;
using testkit::FixEntry;
using testkit::RawEntry;
using testkit::RawZip;
using testkit::slurp;
using testkit::spit;

fs::path u8(const std::string& s) { return base::utf8_path(s); }

class PackFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // A closed local port: the Modrinth look-up of an export fails at once, every jar travels.
    base::set_endpoint_override("modrinth", "http://127.0.0.1:9");
    auto p = app::default_profile();
    p.name = "Bestand";
    other = app::save_profile(p);
    spit(app::instance_dir(other.id) / "saves" / "w" / "level.dat", "mine");
  }
  void TearDown() override { base::set_endpoint_override("modrinth", ""); }

  ImportResult run_whole(const fs::path& pack) {
    return asio::co_spawn(base::task_executor(), import_pack(sink, base::path_utf8(pack), {}), asio::use_future).get();
  }
  app::Profile run(const fs::path& pack) { return run_whole(pack).profile; }
  fs::path write_pack(const std::string& name, const std::string& bytes) {
    fs::path p = home.path() / "packs" / name;
    spit(p, bytes);
    return p;
  }
  // The data folder whole, and the names beside it in the home folder but the packs. Only
  // the names there: on Windows the home folder is the user's profile folder, whose own
  // folders (under Wine, links to the whole Unix home) are nothing an import touches.
  std::map<std::string, std::string> home_tree() {
    std::map<std::string, std::string> t;
    for (const auto& [rel, content] : tree(home.data())) t[".quorlauncher/" + rel] = content;
    for (const auto& name : testkit::listing(home.path()))
      if (name != "packs") t.emplace(name, "<entry>");
    return t;
  }

  testkit::TempHome home;
  std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
  app::Profile other;
};

const RawEntry kProfile{.name = "quorprofile.json", .data = R"({"name":"Geteilt"})"};
const RawEntry kModList{.name = "modlist.json", .data = R"({"mods":[]})"};
const RawEntry kManifest{.name = "manifest.json",
                         .data = R"({"manifestType":"minecraftModpack","minecraft":{"version":"1.20.1"},"files":[]})"};

std::vector<RawEntry> own(std::vector<RawEntry> more) {
  std::vector<RawEntry> all{kProfile, kModList, {.name = "instance/ok.txt", .data = "ok"}};
  all.insert(all.end(), more.begin(), more.end());
  return all;
}
std::vector<RawEntry> modpack(std::vector<RawEntry> more) {
  std::vector<RawEntry> all{kManifest, {.name = "overrides/ok.txt", .data = "ok"}};
  all.insert(all.end(), more.begin(), more.end());
  return all;
}

// A second directory and end record hidden in the comment of the first: the first lists
// `shown`, the second an entry that is in no other directory.
std::string with_second_directory(std::vector<RawEntry> shown, const RawEntry& hidden) {
  std::string out, dir_a;
  for (const auto& e : shown) {
    dir_a += testkit::raw_central(e, static_cast<uint32_t>(out.size()));
    out += testkit::raw_local(e);
  }
  const auto hidden_at = static_cast<uint32_t>(out.size());
  out += testkit::raw_local(hidden);
  const auto dir_at = static_cast<uint32_t>(out.size());
  out += dir_a;
  const std::string dir_b = testkit::raw_central(hidden, hidden_at);
  const auto dir_b_at = static_cast<uint32_t>(out.size() + 22);
  const std::string comment = dir_b + testkit::raw_end(1, static_cast<uint32_t>(dir_b.size()), dir_b_at, 0);
  return out +
         testkit::raw_end(static_cast<uint16_t>(shown.size()), static_cast<uint32_t>(dir_a.size()), dir_at,
                          static_cast<uint16_t>(comment.size())) +
         comment;
}

// Packs, own and CurseForge alike, whose local headers or layout tell another story than the
// directory: refused with the zip error, before anything is written, in both builds.
TEST_F(PackFiles, PacksWhosePartsDisagreeAreRefusedAndLeaveNothing) {
  const auto before = home_tree();
  const auto profiles = app::load_profiles();
  std::vector<RawEntry> many = own({});
  // 200,001 entries behind an end record that counts 1.
  for (int i = 0; i < 200000; ++i) many.push_back({.name = "instance/m/" + std::to_string(i), .data = "", .method = 0});
  struct Case {
    std::string what;
    std::string bytes;
    std::string error;
  };
  std::vector<Case> cases = {
      {"end record counts one of 200,001", testkit::build_raw_zip({.entries = many, .count = 1}),
       "holds more than the 1 entries its end record counts"},
      {"hidden entries", testkit::build_raw_zip({.entries = own({{.name = "instance/x", .data = "x", .listed = false}})}),
       "between its last entry and its directory"},
      {"second directory in the comment", with_second_directory(own({}), {.name = "instance/evil.txt", .data = "e"}),
       "more than one end of central directory record"},
      {"second directory in a modpack's comment",
       with_second_directory(modpack({}), {.name = "overrides/evil.txt", .data = "e"}),
       "more than one end of central directory record"},
      {"decoy directory giving the profile",
       testkit::build_raw_zip({.entries = own({}), .after_entries = testkit::raw_central(kProfile, 0)}),
       "between its last entry and its directory"},
      {"1,000 bytes in the directory, 48 MiB in the local header",
       testkit::build_raw_zip(
           {.entries = own({{.name = "instance/big", .data = std::string(48 << 20, '\0'), .central_size = 1000}})}),
       "(CRC or sizes)"},
      {"stored in one, deflated in the other",
       testkit::build_raw_zip({.entries = own({{.name = "instance/m.txt", .data = "m", .local_method = 0}})}), "(method)"},
      {"modpack: stored in one, deflated in the other",
       testkit::build_raw_zip({.entries = modpack({{.name = "overrides/m.txt", .data = "m", .local_method = 0}})}),
       "(method)"},
  };
  for (std::string local : {"../evil.txt", "/abs/evil.txt", "C:/evil.txt", "instance\\..\\..\\evil.txt"}) {
    cases.push_back(
        {"local name " + local,
         testkit::build_raw_zip({.entries = own({{.name = "instance/safe.txt", .data = "x", .local_name = local}})}),
         "local header of instance/safe.txt disagrees with the central directory (name)"});
    cases.push_back(
        {"modpack local name " + local,
         testkit::build_raw_zip({.entries = modpack({{.name = "overrides/safe.txt", .data = "x", .local_name = local}})}),
         "local header of overrides/safe.txt disagrees with the central directory (name)"});
  }
  for (const auto& c : cases) {
    const fs::path pack = write_pack("p.zip", c.bytes);
    const std::string err = testkit::error_of([&] { run(pack); });
    EXPECT_EQ(err.rfind("ZIP-Fehler: ", 0), 0u) << c.what << ": " << err;
    EXPECT_NE(err.find(c.error), std::string::npos) << c.what << ": " << err;
    EXPECT_EQ(home_tree(), before) << c.what;
    EXPECT_EQ(app::load_profiles().size(), profiles.size()) << c.what;
  }
  EXPECT_TRUE(sink->events().empty()) << "refused before the first progress";
}

// Names with umlauts, CJK and emoji travel through an export and an import (written with the
// UTF-8 flag, read back by it), a file whose name begins with two dots comes along, and a
// modpack's names in the old code page arrive as the characters they are.
TEST_F(PackFiles, NamesBeyondAsciiSurviveExportAndImport) {
  auto p = app::default_profile();
  p.name = "Reise Über";
  p = app::save_profile(p);
  const fs::path src = app::instance_dir(p.id);
  for (const std::string rel : {"saves/Welt Über/level.dat", "config/café.toml", "世界/地图.txt", "emoji/😀🎮.json",
                                "..hidden", ".quorlauncher-sync.json.bak", "mods/Straße.jar.disabled"})
    spit(src / u8(rel), "content of " + rel);
  const fs::path pack = home.path() / u8("Reise Über.quorpack");
  export_profile(p.id, base::path_utf8(pack));

  auto zip = util::ZipIndex::load(pack, {.strict = true});
  bool flagged = false;
  for (size_t i = 0; i < zip.entry_count(); ++i)
    if (zip.utf8_name_at(i) == "instance/世界/地图.txt") flagged = (zip.entry_at(i).flags & 0x800) != 0;
  EXPECT_TRUE(flagged) << "a name beyond ASCII carries the UTF-8 flag";

  testkit::TempHome fresh;
  base::set_endpoint_override("modrinth", "http://127.0.0.1:9");
  auto q = run(pack);
  EXPECT_EQ(tree(base::instances_dir() / u8(q.folder)), tree(src));
  EXPECT_EQ(q.name, "Reise Über");

  // A modpack from a tool that writes names in CP437 (no flag, an MS-DOS host).
  const auto cf = testkit::build_raw_zip(
      {.entries = {kManifest,
                   {.name = "overrides/config/caf\x82.toml", .data = "c", .flags = 0, .made_by = 0x0014, .external = 0},
                   {.name = "overrides/saves/Welt \xC3\x9C"
                            "ber/level.dat",
                    .data = "w"}}});
  auto r = run(write_pack("cf.zip", cf));
  const fs::path dir = base::instances_dir() / u8(r.folder);
  EXPECT_EQ(slurp(dir / u8("config/café.toml")), "c");
  EXPECT_EQ(slurp(dir / u8("saves/Welt Über/level.dat")), "w");
}

// Names Windows refuses ("Base: Part 2", "odd?.cfg", "end.") are ordinary names on Linux: a
// backup holding them comes back whole there, and where the system cannot make them (Windows,
// or names treated as there) the import names exactly the entries it left out.
TEST_F(PackFiles, NamesWindowsRefusesComeBackWhereTheSystemHoldsThem) {
  const std::vector<std::pair<std::string, std::string>> odd = {{"saves/Base: Part 2/level.dat", "world"},
                                                                {"config/odd?.cfg", "odd"},
                                                                {"config/end.", "end"},
                                                                {"config/a<b>|\"c\".txt", "marks"},
                                                                {"config/nul.txt", "device"},
                                                                {"a:b.txt", "colon"},
                                                                {"C:/drive.txt", "drive"}};
  std::vector<util::ZipWriteEntry> entries = {{"quorprofile.json", R"({"name":"Seltsam"})"},
                                              {"modlist.json", R"({"mods":[]})"},
                                              {"instance/saves/Base: Part 2/", ""},
                                              {"instance/config/plain.cfg", "plain"}};
  for (const auto& [rel, content] : odd) entries.push_back({"instance/" + rel, content});
  const fs::path pack = write_pack("odd.quorpack", util::zip_write_to_memory(entries));
  const std::vector<std::string> left_out = {"instance/saves/Base: Part 2/",
                                             "instance/saves/Base: Part 2/level.dat",
                                             "instance/config/odd?.cfg",
                                             "instance/config/end.",
                                             "instance/config/a<b>|\"c\".txt",
                                             "instance/config/nul.txt",
                                             "instance/a:b.txt",
                                             "instance/C:/drive.txt"};
  if (!platform::file_names_ignore_case()) {
    auto whole = run_whole(pack);
    EXPECT_TRUE(whole.left_out.empty()) << ::testing::PrintToString(whole.left_out);
    const fs::path dir = base::instances_dir() / u8(whole.profile.folder);
    for (const auto& [rel, content] : odd) EXPECT_EQ(slurp(dir / u8(rel)), content) << rel;
  }
  testkit::NamesAsOnWindows as_windows;
  auto part = run_whole(pack);
  EXPECT_EQ(part.left_out, left_out);
  EXPECT_EQ(write_record(import_answer(part))["left_out"], Json(left_out));
  EXPECT_EQ(tree(base::instances_dir() / u8(part.profile.folder)),
            (std::map<std::string, std::string>{{"config", "<dir>"}, {"config/plain.cfg", "plain"}, {"mods", "<dir>"}}));
}

// A file and a folder cannot have one path: a pack that holds both ("a" and "a/b", in either
// order, or a folder entry for a file's name) unpacks the first and leaves the later one out,
// named, instead of refusing the whole import with the system's "Not a directory".
TEST_F(PackFiles, AFileAndAFolderAtOnePathLeaveTheLaterOneOut) {
  const std::vector<util::ZipWriteEntry> entries = {{"quorprofile.json", R"({"name":"Geteilt"})"},
                                                    {"instance/a", "file a"},
                                                    {"instance/a/b", "below the file"},
                                                    {"instance/c/d/e", "deep"},
                                                    {"instance/c/d", "file where a folder is"},
                                                    {"instance/f", "file f"},
                                                    {"instance/f/", ""},
                                                    {"instance/g/", ""},
                                                    {"instance/g", "file where a folder entry is"},
                                                    {"instance/h/i.txt", "fine"},
                                                    {"instance/h/", ""}};
  auto r = run_whole(write_pack("clash.quorpack", util::zip_write_to_memory(entries)));
  EXPECT_EQ(r.left_out, (std::vector<std::string>{"instance/a/b", "instance/c/d", "instance/f/", "instance/g"}));
  EXPECT_EQ(tree(base::instances_dir() / u8(r.profile.folder)), (std::map<std::string, std::string>{{"a", "file a"},
                                                                                                    {"c", "<dir>"},
                                                                                                    {"c/d", "<dir>"},
                                                                                                    {"c/d/e", "deep"},
                                                                                                    {"f", "file f"},
                                                                                                    {"g", "<dir>"},
                                                                                                    {"h", "<dir>"},
                                                                                                    {"h/i.txt", "fine"},
                                                                                                    {"mods", "<dir>"}}));
}

// Windows tools write a modpack's overrides with "\" between the folders: they arrive as the
// folders they name, after the same checks as "/" (a climbing one is left out and named).
TEST_F(PackFiles, OverridesNamedWithBackslashesArrive) {
  const auto zip = util::zip_write_to_memory({{kManifest.name, kManifest.data},
                                              {"overrides\\config\\x.cfg", "x"},
                                              {"overrides\\config\\sub\\y.cfg", "y"},
                                              {"overrides\\..\\evil.cfg", "evil"},
                                              {"overrides/options.txt", "o"}});
  auto r = run_whole(write_pack("cf.zip", zip));
  EXPECT_EQ(tree(base::instances_dir() / u8(r.profile.folder)), (std::map<std::string, std::string>{{"config", "<dir>"},
                                                                                                    {"config/sub", "<dir>"},
                                                                                                    {"config/sub/y.cfg", "y"},
                                                                                                    {"config/x.cfg", "x"},
                                                                                                    {"mods", "<dir>"},
                                                                                                    {"options.txt", "o"}}));
  EXPECT_EQ(r.left_out, std::vector<std::string>{"overrides\\..\\evil.cfg"});
  EXPECT_FALSE(fs::exists(base::instances_dir() / "evil.cfg"));
}

// A name flagged UTF-8 whose bytes are not (a tool that sets the flag and writes its code
// page) failed the whole import. Below the pack's folder such an entry is left out and named
// by its bytes repaired; beside it, it is passed over like any other entry there. Own packs
// and modpacks alike.
TEST_F(PackFiles, NamesFlaggedUtf8ThatAreNotAreLeftOutAndNamed) {
  const struct {
    const char* what;
    std::vector<RawEntry> entries;
    std::string folder;
  } cases[] = {{"own pack", own({}), "instance/"}, {"modpack", modpack({}), "overrides/"}};
  for (const auto& c : cases) {
    std::vector<RawEntry> entries = c.entries;
    entries.push_back({.name = c.folder + "config/caf\x82.toml", .data = "code page"});
    entries.push_back({.name = c.folder + "config/fine.toml", .data = "fine"});
    entries.push_back({.name = "notes/\xE9t\xE9.txt", .data = "beside the folder"});
    for (auto& e : entries) ASSERT_NE(e.flags & 0x800, 0) << "every name carries the UTF-8 flag";
    const auto r = run_whole(write_pack("flagged.zip", testkit::build_raw_zip({.entries = entries})));
    EXPECT_EQ(r.left_out, std::vector<std::string>{c.folder + "config/caf\xEF\xBF\xBD.toml"}) << c.what;
    EXPECT_EQ(tree(base::instances_dir() / u8(r.profile.folder)), (std::map<std::string, std::string>{
                                                                      {"config", "<dir>"},
                                                                      {"config/fine.toml", "fine"},
                                                                      {"mods", "<dir>"},
                                                                      {"ok.txt", "ok"},
                                                                  }))
        << c.what;
  }
}

// An export that fails at any step of writing the pack reports the system's error, leaves a
// pack that was there as it was and no temporary file beside it.
TEST_F(PackFiles, AnExportFailingAtAnyStepKeepsWhatWasThere) {
  spit(app::instance_dir(other.id) / "config" / "a.toml", std::string(300000, 'a'));
  const fs::path out = home.path() / "out" / "p.quorpack";
  spit(out, "old pack");
  for (auto op : {testkit::FileOp::Create, testkit::FileOp::Write, testkit::FileOp::Close, testkit::FileOp::Rename}) {
    {
      testkit::FailingFiles fail(op, "p.quorpack");
      EXPECT_EQ(testkit::error_of([&] { export_profile(other.id, base::path_utf8(out)); }), testkit::no_space_text())
          << file_op_name(op);
    }
    EXPECT_EQ(slurp(out), "old pack") << file_op_name(op);
    EXPECT_EQ(testkit::listing(out.parent_path()), std::vector<std::string>{"p.quorpack"}) << file_op_name(op);
  }
  // Reading an instance file that fails is an error too, with nothing left behind.
  {
    testkit::FailingFiles fail(testkit::FileOp::OpenRead, "a.toml");
    EXPECT_EQ(testkit::error_of([&] { export_profile(other.id, base::path_utf8(out)); }), testkit::no_space_text());
  }
  EXPECT_EQ(slurp(out), "old pack");
  EXPECT_EQ(testkit::listing(out.parent_path()), std::vector<std::string>{"p.quorpack"});
}

// An import that cannot write its files reports why, removes the half-made instance and adds
// no profile.
TEST_F(PackFiles, AnImportFailingToWriteLeavesNothing) {
  const fs::path pack = write_pack(
      "p.quorpack",
      testkit::build_raw_zip({.entries = own({{.name = "instance/config/a.toml", .data = std::string(200000, 'a')}})}));
  const auto before = home_tree();
  for (auto op : {testkit::FileOp::MakeDir, testkit::FileOp::Create, testkit::FileOp::Write, testkit::FileOp::Close}) {
    {
      testkit::FailingFiles fail(op, "config");
      EXPECT_EQ(testkit::error_of([&] { run(pack); }), testkit::no_space_text()) << file_op_name(op);
    }
    EXPECT_EQ(home_tree(), before) << file_op_name(op);
  }
  {
    testkit::FailingFiles fail(testkit::FileOp::Read, "p.quorpack");
    EXPECT_EQ(testkit::error_of([&] { run(pack); }), testkit::no_space_text());
  }
  EXPECT_EQ(home_tree(), before);
  EXPECT_EQ(slurp(base::instances_dir() / u8(run(pack).folder) / "config" / "a.toml"), std::string(200000, 'a'));
}

}  // namespace
}  // namespace quor::pack
