// What a listing remembers of its jars: an unchanged jar is not opened again, and anything that
// changes what a jar says, or whether it is still the same file, makes the list read it afresh.
#include "mods/scan_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include "base/answer_envelope.h"
#include "base/paths.h"
#include "jars.h"
#include "kit/failing_files.h"
#include "kit/temp_home.h"
#include "mods/scan.h"
#include "platform/hash.h"
#include "util/digest.h"

namespace quor::mods {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::FileOp;
using testkit::FixEntry;
using namespace testjars;

// A Fabric jar without an icon (so the list hashes it), stored uncompressed: two names of the
// same length give jars of the same size.
std::string named_jar(const std::string& name) {
  return testkit::make_zip({FixEntry::file("fabric.mod.json", fabric_json("m", name))}, testkit::ZipMethod::Stored);
}

class RememberedScan : public ::testing::Test {
 protected:
  // A jar written as if it had been there for a minute: the list remembers only settled jars.
  void put_settled(const std::string& file, const std::string& bytes) {
    put(mods, file, bytes);
    fs::last_write_time(mods / file, fs::file_time_type::clock::now() - 60s);
  }
  // The jar's content replaced by `bytes` while its size and time stay as they were.
  void replace_keeping_stamp(const std::string& file, const std::string& bytes) {
    const auto time = fs::last_write_time(mods / file);
    ASSERT_EQ(fs::file_size(mods / file), bytes.size()) << "the fixture must keep the size";
    put(mods, file, bytes);
    fs::last_write_time(mods / file, time);
  }
  std::vector<InstalledMod> list(app::Loader loader = app::Loader::Fabric) { return scan_mods_dir(mods, loader); }
  fs::path cache_folder() const { return base::meta_cache_dir() / "mod-lists"; }
  // The one remembered file of the folder.
  fs::path cache_file() const {
    for (const auto& e : fs::directory_iterator(cache_folder()))
      if (e.path().extension() == ".json") return e.path();
    ADD_FAILURE() << "nothing was remembered";
    return {};
  }
  static std::string answer(std::vector<InstalledMod> mods) {
    return base::answer_envelope(true, installed_mods_to_json(std::move(mods)));
  }

  testkit::TempHome home;
  testkit::TempDir dir;
  fs::path mods = dir.path() / "mods";
};

TEST_F(RememberedScan, AnUnchangedJarIsNotOpenedAgain) {
  put_settled("a.jar", named_jar("Alpha"));
  const auto first = list();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].name, "Alpha");
  // Other content under the same name, size and time: only a listing that read the jar again
  // could see it.
  replace_keeping_stamp("a.jar", named_jar("Bravo"));
  const auto second = list();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].name, "Alpha") << "the remembered reading was not used";
  EXPECT_EQ(second[0].sha1, first[0].sha1) << "the hash the look-up needs is remembered too";
  EXPECT_EQ(installed_mod_to_json(second[0]), installed_mod_to_json(first[0]));
}

// The page gets the same answer, byte for byte, from remembered readings as from the jars:
// icons on both sides of the length from which the cache's texts are copied straight out of its
// file (none, short, long, the largest shown), beside names that need escaping.
TEST_F(RememberedScan, ARememberedListAnswersAsTheJarsDo) {
  const std::vector<size_t> icon_sizes = {0, 300, 5'000, 200'000};
  for (size_t i = 0; i < icon_sizes.size(); ++i) {
    std::vector<FixEntry> entries;
    const std::string icon = "assets/m/icon" + std::to_string(i) + ".png";
    const std::string extra = icon_sizes[i] == 0 ? "" : R"(,"icon":")" + icon + "\"";
    entries.push_back(
        FixEntry::file("fabric.mod.json",
                       fabric_json("m" + std::to_string(i), "Mod \\\"" + std::to_string(i) + "\\\" Jörg 🧱", extra)));
    if (icon_sizes[i] != 0) entries.push_back(FixEntry::file(icon, std::string(icon_sizes[i], static_cast<char>('a' + i))));
    put_settled("m" + std::to_string(i) + ".jar", jar(entries));
  }
  const std::string uncached = base::answer_envelope(true, installed_mods_to_json(list()));
  ASSERT_FALSE(fs::is_empty(cache_folder())) << "nothing was remembered";
  // Each jar's content replaced in place: the second answer can only be the remembered one.
  for (size_t i = 0; i < icon_sizes.size(); ++i) {
    const std::string file = "m" + std::to_string(i) + ".jar";
    replace_keeping_stamp(file, std::string(fs::file_size(mods / file), 'x'));
  }
  const std::string remembered = base::answer_envelope(true, installed_mods_to_json(list()));
  // Where they part, not the whole answers: the icons make them hundreds of kilobytes.
  const size_t at = std::mismatch(remembered.begin(), remembered.end(), uncached.begin(), uncached.end()).first -
                    remembered.begin();
  EXPECT_TRUE(remembered == uncached) << "the remembered answer (" << remembered.size()
                                      << " bytes) parts from the jars' own (" << uncached.size() << " bytes) at byte " << at
                                      << ": remembered \"" << remembered.substr(at, 60) << "\", from the jars \""
                                      << uncached.substr(at, 60) << "\"";
}

// A jar changed between two listings: the list mixes remembered readings with a fresh one and
// answers byte for byte as a listing that remembers nothing, in the new name's place.
TEST_F(RememberedScan, AJarChangedBetweenListingsAnswersAsAFreshListing) {
  put_settled("a.jar", jar({FixEntry::file("fabric.mod.json", fabric_json("a", "Alpha Jörg", R"(,"icon":"a.png")")),
                            FixEntry::file("a.png", std::string(3'000, 'p'))}));
  put_settled("b.jar", named_jar("Bravo"));
  put_settled("c.jar", named_jar("Charlie"));
  ASSERT_EQ(list().size(), 3u);
  put_settled("b.jar", named_jar("Zulu \"quoted\" Ü"));
  const std::string mixed = answer(list());
  fs::remove_all(cache_folder());
  EXPECT_EQ(mixed, answer(list()));
  EXPECT_LT(mixed.find("Charlie"), mixed.find("Zulu")) << mixed;
}

// This build's file: its head, a JSON object that names its own length, and then the long texts
// (the icons) standing apart after it, which the head's rows give by their lengths.
struct Laid {
  Json head;
  std::string apart;  // everything after the head
};

Laid take_apart(const std::string& text) {
  const size_t digits = text.find(R"("head":")") + 8;
  const size_t length = std::stoull(text.substr(digits, 16), nullptr, 16);
  return {parse_strict(text.substr(1, length)), text.substr(1 + length)};
}

// Laid out as this build lays it out, the head's length worked out again.
std::string lay_out(Json head, const std::string& apart) {
  head["head"] = std::string(16, '0');
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016zx", to_compact(head).size());
  head["head"] = digits;
  return "[" + to_compact(head) + apart;
}

// The remembered file in another form than this build writes (an older build's, a later one's,
// a row missing a field or holding one of another type, a layout that does not hold together)
// is not trusted: the list answers byte for byte as the jars say and writes the file anew. The
// same reading in this build's own form is used, which shows that a trusted file would have
// been seen.
TEST_F(RememberedScan, AFileOfAnotherFormIsReadFromTheJarsAgain) {
  put_settled("a.jar", named_jar("Alpha"));
  put_settled("b.jar", jar({FixEntry::file("fabric.mod.json", fabric_json("b", "Bravo", R"(,"icon":"b.png")")),
                            FixEntry::file("b.png", std::string(5'000, 'p'))}));
  const std::string from_jars = answer(list());
  const fs::path file = cache_file();
  const std::string own_text = testkit::slurp(file);
  const Laid own = take_apart(own_text);
  ASSERT_TRUE(own.head.contains("mods")) << own_text.substr(0, 400);
  ASSERT_EQ(own.head["mods"].size(), 2u) << own_text.substr(0, 400);
  // This build's rows: the time, then the fields in the record's order (the name second, the
  // icon ninth: the length of its text apart).
  Json rows = own.head["mods"];
  const size_t a = rows[0][1] == "a.jar" ? 0 : 1;
  Json stale = rows;
  stale[a][2] = "Stale";
  auto with = [&](const Json& form, const Json& mods) {
    Json head = own.head;
    head["form"] = form;
    head["mods"] = mods;
    return lay_out(head, own.apart);
  };
  Json short_row = stale, text_size = stale;
  short_row[a].erase(short_row[a].size() - 1);
  text_size[a][7] = "12";
  Json stale_mod = installed_mod_to_json(list()[0]);
  stale_mod["name"] = "Stale";
  const Json older = {{"folder", own.head["folder"]},
                      {"loader", own.head["loader"]},
                      {"jars", Json::array({{{"stamp", {{"filename", "a.jar"}, {"size", rows[a][7]}, {"modified", rows[a][0]}}},
                                             {"mod", stale_mod}}})}};
  std::string longer_head = with(own.head["form"], stale);
  longer_head.replace(longer_head.find(R"("head":")") + 8 + 15, 1, "f");
  struct Case {
    std::string name;
    std::string file;
    bool trusted;
  };
  const std::vector<Case> cases = {
      {"this build's form", with(own.head["form"], stale), true},
      {"an older build's form", to_pretty(older), false},
      {"a later form", with(own.head["form"].get<int>() + 1, stale), false},
      {"a row short of a field", with(own.head["form"], short_row), false},
      {"a row with a text for a number", with(own.head["form"], text_size), false},
      {"a head that gives another length", longer_head, false},
      {"a text apart cut short", own_text.substr(0, own_text.size() - 10), false},
      {"more after the texts apart", own_text + "[]", false},
  };
  for (const auto& c : cases) {
    testkit::spit(file, c.file);
    const std::string got = answer(list());
    if (c.trusted) {
      EXPECT_NE(got.find("\"name\":\"Stale\""), std::string::npos) << c.name << ": " << got.substr(0, 400);
      EXPECT_NE(got.find("base64,cHBwcHBw"), std::string::npos) << c.name << ": the icon apart was not read";
      continue;
    }
    EXPECT_TRUE(got == from_jars) << c.name << ": " << got.substr(0, 400);
    EXPECT_TRUE(testkit::slurp(file) == own_text) << c.name << ": the file was not written anew";
  }
}

// Each change after a first listing, and what the second listing must then say.
TEST_F(RememberedScan, WhatChangesAJarMakesTheListReadItAgain) {
  struct Case {
    std::string name;
    std::function<void()> change;
    app::Loader loader;
    std::vector<std::string> want;  // "file name|display name|source|enabled"
  };
  const std::string both = jar({FixEntry::file("fabric.mod.json", fabric_json("f", "From Fabric")),
                                FixEntry::file("META-INF/mods.toml", forge_toml("t", "From Toml"))});
  const std::vector<Case> cases = {
      {"another size",
       [this] { put_settled("a.jar", named_jar("Alpha Two")); },
       app::Loader::Fabric,
       {"a.jar|Alpha Two|fabric|1", "b.jar|From Fabric|fabric|1"}},
      {"another time",
       [this] {
         replace_keeping_stamp("a.jar", named_jar("Bravo"));
         fs::last_write_time(mods / "a.jar", fs::file_time_type::clock::now() - 30s);
       },
       app::Loader::Fabric,
       {"a.jar|Bravo|fabric|1", "b.jar|From Fabric|fabric|1"}},
      {"disabled (renamed)",
       [this] { fs::rename(mods / "a.jar", mods / "a.jar.disabled"); },
       app::Loader::Fabric,
       {"a.jar.disabled|Alpha|fabric|0", "b.jar|From Fabric|fabric|1"}},
      {"removed", [this] { fs::remove(mods / "a.jar"); }, app::Loader::Fabric, {"b.jar|From Fabric|fabric|1"}},
      {"the profile's loader", [] {}, app::Loader::Forge, {"a.jar|Alpha|fabric|1", "b.jar|From Toml|forge|1"}},
  };
  for (const auto& c : cases) {
    fs::remove_all(mods);
    fs::remove_all(cache_folder());
    put_settled("a.jar", named_jar("Alpha"));
    put_settled("b.jar", both);
    ASSERT_EQ(list().size(), 2u) << c.name;
    c.change();
    std::vector<std::string> got;
    for (const auto& m : list(c.loader))
      got.push_back(m.filename + "|" + m.name + "|" + m.source + "|" + (m.enabled ? "1" : "0"));
    EXPECT_EQ(got, c.want) << c.name;
  }
}

// A jar written a moment ago is not remembered: a second write within the file system's time
// granularity can leave its time and size as they were.
TEST_F(RememberedScan, AJarChangedJustNowIsReadAgain) {
  put(mods, "a.jar", named_jar("Alpha"));
  EXPECT_EQ(list()[0].name, "Alpha");
  replace_keeping_stamp("a.jar", named_jar("Bravo"));
  EXPECT_EQ(list()[0].name, "Bravo");
}

// A jar that could not be read whole at one listing (no permission, a failing disk, no digest
// to be had) is listed as far as it was read, and read again at the next listing, which sees it
// whole although its name, size and time did not change. A jar that was read and is simply no
// zip or carries no metadata is a whole reading, and remembered.
TEST_F(RememberedScan, OnlyWholeReadingsAreRemembered) {
  const std::string alpha = named_jar("Alpha");
  // A zip of alpha's size holding no metadata file.
  auto without_metadata = [&] {
    auto zip = [](size_t n) {
      return testkit::make_zip({FixEntry::file("readme.txt", std::string(n, 'r'))}, testkit::ZipMethod::Stored);
    };
    return zip(alpha.size() - zip(0).size());
  };
  // The first opening of the jar (the zip's) fails, the second (the hash's) does not.
  auto zip_open_refused = [] {
    auto opened = std::make_shared<std::atomic<int>>(0);
    return std::make_shared<platform::ScopedFileFault>([opened](FileOp op, const fs::path& p) {
      if (op != FileOp::OpenRead || p.filename() != "a.jar" || ++*opened > 1) return std::error_code();
      return std::make_error_code(std::errc::permission_denied);
    });
  };
  struct Case {
    std::string name;
    std::string bytes;
    std::function<std::shared_ptr<void>()> fault;  // held through the first listing
    std::string first;                             // "source|name|hashed" of the first listing
    std::string second;                            // the same of the next, the jar's content the same
  };
  const std::vector<Case> cases = {
      {"no read permission", alpha,
       [] { return std::make_shared<testkit::FailingFiles>(FileOp::OpenRead, "a.jar", std::errc::permission_denied); },
       "unknown|a|0", "fabric|Alpha|1"},
      {"every read failing", alpha,
       [] { return std::make_shared<testkit::FailingFiles>(FileOp::Read, "a.jar", std::errc::io_error); }, "unknown|a|0",
       "fabric|Alpha|1"},
      {"the zip unreadable, the hash not", alpha, zip_open_refused, "unknown|a|1", "fabric|Alpha|1"},
      {"hashing unavailable", alpha, [] { return std::make_shared<platform::ScopedHashUnavailable>(); }, "fabric|Alpha|0",
       "fabric|Alpha|1"},
      // Whole readings: remembered, so the content put in place afterwards is not seen.
      {"no zip", std::string(alpha.size(), 'x'), [] { return nullptr; }, "unknown|a|1", "unknown|a|1"},
      {"no metadata", without_metadata(), [] { return nullptr; }, "unknown|a|1", "unknown|a|1"},
  };
  auto seen = [this] {
    const auto got = list();
    if (got.size() != 1) return "listed " + std::to_string(got.size()) + " jars";
    return got[0].source + "|" + got[0].name + "|" + (got[0].sha1.empty() ? "0" : "1");
  };
  for (const auto& c : cases) {
    fs::remove_all(mods);
    fs::remove_all(cache_folder());
    put_settled("a.jar", c.bytes);
    {
      const auto fault = c.fault();
      EXPECT_EQ(seen(), c.first) << c.name << ": the first listing";
    }
    // Alpha in place of a whole reading's jar, under the same stamp: seen only if read again.
    if (c.bytes != alpha) replace_keeping_stamp("a.jar", alpha);
    EXPECT_EQ(seen(), c.second) << c.name << ": the next listing";
    if (c.bytes == alpha) {
      EXPECT_EQ(list()[0].sha1, util::file_sha1_hex(mods / "a.jar")) << c.name << ": the hash is the jar's own";
    }
  }
}

// The cache is only a cache: damaged, or failing at any step of its write, the list is whole
// and correct, and a later listing reads the jars again.
TEST_F(RememberedScan, ADamagedOrUnwritableCacheCostsOnlyARead) {
  put_settled("a.jar", named_jar("Alpha"));
  ASSERT_EQ(list()[0].name, "Alpha");
  for (const auto& e : fs::directory_iterator(cache_folder()))
    if (e.path().extension() == ".json") testkit::spit(e.path(), "{\"folder\": 12, ");
  replace_keeping_stamp("a.jar", named_jar("Bravo"));
  EXPECT_EQ(list()[0].name, "Bravo") << "a damaged cache was trusted";

  for (auto op : testkit::kWriteOps) {
    fs::remove_all(cache_folder());
    {
      testkit::FailingFiles fail(op, "mod-lists");
      auto got = list();
      ASSERT_EQ(got.size(), 1u) << platform::file_op_name(op);
      EXPECT_EQ(got[0].name, "Bravo") << platform::file_op_name(op);
      EXPECT_GT(fail.seen(), 0) << platform::file_op_name(op) << ": the cache was not written at all";
    }
    replace_keeping_stamp("a.jar", named_jar("Carol"));
    EXPECT_EQ(list()[0].name, "Carol") << platform::file_op_name(op) << ": a failed write left a reading behind";
    replace_keeping_stamp("a.jar", named_jar("Bravo"));
  }

  // Remembered (the last reading, under the jar's unchanged stamp), but the file cannot be opened
  // or read: the jar is read again.
  ASSERT_EQ(list()[0].name, "Carol");
  for (auto op : {FileOp::OpenRead, FileOp::Read}) {
    replace_keeping_stamp("a.jar", named_jar(op == FileOp::Read ? "Delta" : "Ember"));
    testkit::FailingFiles fail(op, "mod-lists", std::errc::io_error);
    EXPECT_EQ(list()[0].name, op == FileOp::Read ? "Delta" : "Ember") << platform::file_op_name(op);
    EXPECT_GT(fail.seen(), 0) << platform::file_op_name(op) << ": the cache was not read at all";
  }
}

}  // namespace
}  // namespace quor::mods
