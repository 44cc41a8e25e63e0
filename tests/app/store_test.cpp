/*
 * Checks the settings and profile stores in-process, each test inside its own TempHome so that
 * config_path, profiles_path and instances_dir resolve below home.data(). Settings that cannot be
 * read whole fall back to defaults, and a profile list is taken whole or not at all. Files that
 * exist but cannot be opened are refused by every reader and writer and left untouched. Writes are
 * compared byte for byte with golden files. Further tests cover the folder names that profile
 * names give, numbering when a name is taken, guarding paths within the instances folder,
 * deleting, concurrent and partial updates, and timestamp text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/config.h"
#include "app/profiles.h"
#include "base/error.h"
#include "base/fileio.h"
#include "base/json_store.h"
#include "base/paths.h"
#include "kit/failing_files.h"
#include "kit/scoped.h"
#include "kit/temp_home.h"
#include "platform/file.h"

using namespace quor;
using namespace quor::app;
using namespace quor::base;
using quor::testkit::slurp;
using quor::testkit::spit;
using quor::testkit::TempHome;
namespace fs = std::filesystem;

namespace {
// Reads the expected bytes from the source tree, not from the build folder.
std::string golden(const char* name) { return slurp(fs::path(QUOR_SOURCE_DIR) / "tests/app/golden" / name); }
}  // namespace

// No config file exists yet, so load_config must build every default itself.
TEST(Settings, DefaultsWhenMissingOrInvalid) {
  TempHome home;
  auto d = load_config();
  EXPECT_EQ(d.ram_mb, 4096u);
  // The default JVM argument string is 142 characters long; any change to that default fails here.
  EXPECT_EQ(d.jvm_args.size(), 142u);
  EXPECT_EQ(d.accent, "#1bd96a");
  EXPECT_EQ(d.locale, "en");
  EXPECT_EQ(d.bg_theme, "website");
  EXPECT_TRUE(d.discord_rpc);
  EXPECT_TRUE(d.discord_show_ip);

  fs::create_directories(home.data());
  struct Case {
    const char* text;
    uint32_t ram;
    const char* locale;
  };
  // A file that is wrong in any way gives all the defaults (4096, "en"), never a partial read.
  // Unknown keys and trailing white space pass, while trailing text, a duplicate key, an array, an
  // empty file and a non-UTF-8 byte do not. 4294967296 is one past the largest u32.
  const Case cases[] = {
      {R"({"ram_mb": 8192})", 8192, "en"},
      {R"({"ram_mb": 8192, "locale": "de", "unknown": [1,2]})", 8192, "de"},
      {R"({"ram_mb": "8192", "locale": "de"})", 4096, "en"},  // one wrong type rejects all
      {R"({"ram_mb": -1, "locale": "de"})", 4096, "en"},
      {R"({"ram_mb": 4294967296, "locale": "de"})", 4096, "en"},
      {R"({"ram_mb": 1.5, "locale": "de"})", 4096, "en"},
      {R"({"locale": null})", 4096, "en"},
      {R"({"locale": "de", "locale": "de"})", 4096, "en"},  // duplicate key
      {R"({"locale": "de"} x)", 4096, "en"},                // trailing text
      {R"({"locale": "de"}   )", 4096, "de"},
      {R"([])", 4096, "en"},
      {"", 4096, "en"},
      {"{\"locale\": \"\xff\"}", 4096, "en"},  // not UTF-8
  };
  // Every case overwrites the same file, so no case sees what an earlier one left.
  for (const auto& c : cases) {
    spit(config_path(), c.text);
    auto cfg = load_config();
    EXPECT_EQ(cfg.ram_mb, c.ram) << c.text;
    EXPECT_EQ(cfg.locale, c.locale) << c.text;
  }
}

TEST(Settings, WritesTheExactBytes) {
  TempHome home;
  // Every field is moved off its default, so the golden file covers how each one is written.
  AppConfig c = default_config();
  c.ram_mb = 8192;
  c.java_path = "C:\\Java\\bin\\java.exe";
  c.jvm_args = "-Xss2M";
  c.accent = "#3b82f6";
  c.close_on_launch = true;
  c.curseforge_api_key = "key";
  c.locale = "de";
  c.bg_theme = "classic";
  c.discord_rpc = false;
  c.discord_app_id = "1234567890123456789";
  c.discord_show_ip = false;
  save_config(c);
  EXPECT_EQ(slurp(config_path()), golden("config.json"));
}

TEST(Settings, UnreadableFileIsKeptAsideBeforeReplacing) {
  TempHome home;
  fs::create_directories(home.data());
  spit(config_path(), "{ broken");
  save_config(default_config());
  // The unparseable text is copied aside unchanged before the new file takes its place.
  EXPECT_EQ(slurp(home.data() / "config.json.bad"), "{ broken");
  // A valid file is replaced without a copy.
  fs::remove(home.data() / "config.json.bad");
  save_config(default_config());
  EXPECT_FALSE(fs::exists(home.data() / "config.json.bad"));
}

TEST(Profiles, ReadingIsAllOrNothing) {
  TempHome home;
  fs::create_directories(home.data());
  struct Case {
    const char* text;
    size_t count;
  };
  // A single bad entry empties the whole list, as does a top-level object, white space only or two
  // arrays. A capitalised loader string is refused, but the tagged form {"fabric":null} is
  // accepted.
  const Case cases[] = {
      {R"([{"id":"a","name":"A"}])", 1},
      {R"([{"id":"a"},{"id":"b","ram_mb":"1024"}])", 0},
      {R"([{"id":"a","loader":"Fabric"}])", 0},
      {R"([{"id":"a","loader":{"fabric":null}}])", 1},
      {R"([{"id":"a","play_seconds":-5}])", 0},
      {R"([{"id":"a","id":"b"}])", 0},
      {R"({"id":"a"})", 0},
      {"   ", 0},
      {R"([] [])", 0},
  };
  for (const auto& c : cases) {
    spit(profiles_path(), c.text);
    EXPECT_EQ(load_profiles().size(), c.count) << c.text;
  }
  // Fields the file leaves out take their defaults.
  spit(profiles_path(), R"([{"id":"a","name":"A"}])");
  auto p = load_profiles().at(0);
  EXPECT_EQ(p.minecraft_version, "1.21.1");
  EXPECT_EQ(p.loader, Loader::Vanilla);
  EXPECT_TRUE(p.auto_join);
  EXPECT_EQ(p.icon, "grass");
}

// A profile list or settings file that is there but cannot be read (no permission, as one run
// with sudo leaves it; past the read cap) is never replaced by one built from nothing: listing
// and every writer refuse with the reason and the remedy, and every profile stays.
TEST(Profiles, AnUnreadableListOrSettingsFileIsRefusedNeverReplaced) {
  TempHome home;
  Profile a, b;
  a.id = "a";
  a.folder = "A";
  b.id = "b";
  b.folder = "B";
  // Two profiles and a non-default RAM value give a file written from nothing something to lose,
  // which the checks below would notice.
  save_profiles({a, b});
  AppConfig cfg = default_config();
  cfg.ram_mb = 8192;
  save_config(cfg);
  fs::create_directories(home.data() / "instances" / "A" / "saves");
  const std::string list = slurp(profiles_path()), settings = slurp(config_path());
  struct Case {
    const char* what;
    std::error_code ec;  // permission denied comes through the failure seam; a file too large is real
  };
  const Case cases[] = {{"no permission", std::make_error_code(std::errc::permission_denied)},
                        {"past the cap", platform::FileError::TooLarge}};
  for (const auto& c : cases) {
    // The oversized case uses real files past the cap. The permission case needs the seam, since
    // the test may run with rights that ignore file modes.
    const bool too_large = c.ec == platform::FileError::TooLarge;
    if (too_large) {
      // One byte past the cap; resize_file pads with zeros, so the size check later shows that
      // nothing rewrote the file.
      fs::resize_file(profiles_path(), kMaxWholeFileBytes + 1);
      fs::resize_file(config_path(), kMaxWholeFileBytes + 1);
    }
    // The expected text comes from the same function the store uses for the refusal, so every use
    // must throw exactly this display text.
    const std::string refused_list = unreadable_owned_file(profiles_path(), c.ec).display();
    const std::string refused_settings = unreadable_owned_file(config_path(), c.ec).display();
    {
      std::optional<testkit::FailingFiles> seam;
      // The seam exists only for the permission case and ends with this block.
      if (!too_large) seam.emplace(testkit::FileOp::OpenRead, ".json", std::errc::permission_denied);
      Profile fresh;
      fresh.name = "New";
      // Covers every reader and every writer, including save_profiles, which replaces the list
      // without needing its old content.
      const std::vector<std::pair<const char*, std::function<void()>>> uses = {
          {"list", [] { load_profiles(); }},
          {"find", [] { find_profile("a"); }},
          {"instance folder", [] { instance_dir("a"); }},
          {"save a new one", [&] { save_profile(fresh); }},
          {"save a stored one", [&] { save_profile(a); }},
          {"update fields",
           [] {
             update_profile_fields("a", Json{{"name", "Renamed"}});
           }},
          {"delete", [] { delete_profile("b"); }},
          {"save a whole list", [&] { save_profiles({fresh}); }},
      };
      for (const auto& [use, fn] : uses) EXPECT_EQ(testkit::error_of(fn), refused_list) << c.what << ": " << use;
      EXPECT_EQ(testkit::error_of([] { load_config(); }), refused_settings) << c.what;
      EXPECT_EQ(testkit::error_of([] { save_config(default_config()); }), refused_settings) << c.what;
    }
    if (too_large) {
      EXPECT_EQ(fs::file_size(profiles_path()), kMaxWholeFileBytes + 1) << c.what;
      EXPECT_EQ(fs::file_size(config_path()), kMaxWholeFileBytes + 1) << c.what;
      // Puts back the original bytes that the padding replaced, so the shared checks below hold
      // for both cases.
      spit(profiles_path(), list);
      spit(config_path(), settings);
    }
    EXPECT_EQ(slurp(profiles_path()), list) << c.what;
    EXPECT_EQ(slurp(config_path()), settings) << c.what;
    EXPECT_TRUE(fs::is_directory(home.data() / "instances" / "A" / "saves")) << c.what;
    // Unlike unparseable settings, an unreadable list is never copied aside.
    EXPECT_FALSE(fs::exists(home.data() / "profiles.json.bad")) << c.what;
  }
  EXPECT_EQ(load_profiles().size(), 2u);
  EXPECT_EQ(load_config().ram_mb, 8192u);
}

TEST(Profiles, WritesTheExactBytes) {
  TempHome home;
  save_profiles({});
  // An empty list is written as exactly "[]".
  EXPECT_EQ(slurp(profiles_path()), "[]");
  Profile p;
  p.id = "0f8fad5b-d9cb-469f-a165-70867728950e";
  p.name = "Über \"Welt\"";
  p.minecraft_version = "1.20.1";
  p.loader = Loader::Fabric;
  p.loader_version = "0.15.7";
  p.ram_mb = 6144;
  p.server_address = "play.example.net";
  p.created_at = "2026-01-02T03:04:05.123456789+00:00";
  p.play_seconds = UINT64_MAX;
  p.folder = "Über Welt";
  save_profiles({p});
  EXPECT_EQ(slurp(profiles_path()), golden("profiles.json"));
  // UINT64_MAX is far beyond the integers a double holds exactly, so this checks a lossless round
  // trip.
  EXPECT_EQ(load_profiles().at(0).play_seconds, UINT64_MAX);
}

TEST(Profiles, FolderNames) {
  TempHome home;
  struct Case {
    std::string name;
    std::string want;
  };
  // Punctuation and path separators are dropped, a tab and a no-break space become a plain space,
  // and dots and blanks are trimmed at both ends. A name with nothing left becomes "Profil".
  const Case cases[] = {
      {"My World!", "My World"},
      {"...", "Profil"},
      {"!!!", "Profil"},
      {"Ärger/Test", "ÄrgerTest"},
      {"two\twords", "two words"},
      {"  .. spaced ..  ", "spaced"},
      {"a\u00a0b", "a b"},           // no-break space is white space
      {"日本 ß (1)", "日本 ß (1)"},  // letters of every script stay
      {"x:y\\z", "xyz"},
      {"Ⅻ²", "Ⅻ²"},  // letter-numbers and other numbers count as digits
  };
  for (const auto& c : cases) EXPECT_EQ(instance_folder_name(c.name, {}, "own"), c.want) << c.name;
}

// A name of 256 letters used to become a folder no launch could write into ("File name too
// long"); the cut never splits a character a reader sees as one.
TEST(Profiles, LongNamesGiveShortFolders) {
  TempHome home;
  std::string cjk;
  for (int i = 0; i < 86; ++i) cjk += "\u6f22";
  std::string cjk60;
  for (int i = 0; i < 60; ++i) cjk60 += "\u6f22";
  const std::string a58(58, 'a'), a59(59, 'a'), a60(60, 'a');
  struct Case {
    const char* what;
    std::string name, want;
  };
  // The cut falls at 60 UTF-16 units and never inside a cluster the reader sees as one character.
  // For example, 59 a plus a consonant and its vowel sign is 61 units, so the whole pair goes; 59
  // a plus U+20000 needs two units, so that letter goes. After the cut, 58 a plus " ." loses its
  // trailing blank and dot.
  const Case cases[] = {
      {"256 ASCII letters", std::string(256, 'x'), std::string(60, 'x')},
      {"86 CJK letters (258 bytes)", cjk, cjk60},
      {"exactly the limit", a60, a60},
      // What the name filter keeps can still be one character of several code points.
      {"a vowel sign stays with its consonant", a59 + "\u0915\u093f" + "zz", a59},
      {"a syllable of conjoining jamo is never split", a58 + "\u1100\u1161\u11a8", a58},
      {"a letter outside the BMP (two UTF-16 units, four bytes)", a59 + "\U00020000", a59},
      {"blanks and dots the cut leaves at the end go", a58 + " .." + "rest", a58},
  };
  for (const auto& c : cases) EXPECT_EQ(instance_folder_name(c.name, {}, "own"), c.want) << c.what;

  auto named = [](std::string n) {
    Profile p;
    p.name = std::move(n);
    return p;
  };
  const std::string long_name(300, 'L');
  EXPECT_EQ(save_profile(named(long_name)).folder, std::string(60, 'L'));
  // The number is added after the cut, so the second folder is 60 L plus " (1)".
  EXPECT_EQ(save_profile(named(long_name)).folder, std::string(60, 'L') + " (1)");

  // A profile made before keeps its long folder: the game's files are in there.
  Profile old = named("old");
  old.id = "old-id";
  old.folder = std::string(200, 'o');
  // save_profiles stores the 200-character folder, which save_profile would never choose.
  save_profiles({old});
  old.name = "renamed";
  EXPECT_EQ(save_profile(old).folder, std::string(200, 'o'));
  old.folder.clear();
  // Whether the long folder is sent back or cleared, the stored one stays.
  EXPECT_EQ(save_profile(old).folder, std::string(200, 'o'));
}

TEST(Profiles, SaveAssignsIdsFoldersAndNumbersTakenNames) {
  TempHome home;
  auto a = save_profile([] {
    Profile p;
    p.name = "My World!";
    return p;
  }());
  // A version-4 UUID: 36 characters, '4' at index 14, and 8, 9, a or b at index 19.
  EXPECT_EQ(a.id.size(), 36u);
  EXPECT_EQ(a.id[14], '4');
  EXPECT_NE(std::string("89ab").find(a.id[19]), std::string::npos);
  EXPECT_EQ(a.folder, "My World");
  EXPECT_EQ(a.created_at.substr(a.created_at.size() - 6), "+00:00");

  auto named = [](std::string n) {
    Profile p;
    p.name = std::move(n);
    return p;
  };
  // Taken names are compared without case, and runs of blanks collapse, so both map to "My World"
  // and get (1) and (2).
  EXPECT_EQ(save_profile(named("my world")).folder, "my world (1)");
  EXPECT_EQ(save_profile(named("My   World")).folder, "My World (2)");

  // An entry in the instances folder also takes a name.
  fs::create_directories(instances_dir() / "Profil");
  EXPECT_EQ(save_profile(named("???")).folder, "Profil (1)");

  // A stored id without a folder keeps its folder even when renamed.
  Profile again = a;
  again.name = "Renamed";
  again.folder = "";
  // The stored id's folder stays when the name changes and the folder is sent empty.
  EXPECT_EQ(save_profile(again).folder, "My World");
  // A folder that is not a plain name counts as not sent.
  again.folder = "..\\evil";
  EXPECT_EQ(save_profile(again).folder, "My World");
  // Refused folders include characters Windows forbids, a reserved device name with an extension,
  // trailing dots and 256 characters; each one keeps the stored folder.
  for (const std::string& refused : std::vector<std::string>{"a|b?c", "<x>", "CON.txt", "dots...", std::string(256, 'x')}) {
    again.folder = refused;
    EXPECT_EQ(save_profile(again).folder, "My World") << refused;
  }
  // Two profiles never share a folder.
  auto other = named("Other");
  other.folder = "my world";
  // "my world" matches a folder already used, and (1) and (2) are taken as well, so the next free
  // name is (3).
  EXPECT_EQ(save_profile(other).folder, "my world (3)");

  // An unknown non-empty id is appended as sent.
  Profile ext;
  ext.id = "fixed-id";
  ext.created_at = "2020-01-01T00:00:00+00:00";
  save_profile(ext);
  auto list = load_profiles();
  // The unknown id goes at the end with its own created_at, and the renamed profile stays first.
  EXPECT_EQ(list.back().id, "fixed-id");
  EXPECT_EQ(list.back().created_at, "2020-01-01T00:00:00+00:00");
  EXPECT_EQ(list.front().name, "Renamed");
}

TEST(Profiles, InstanceDirAndDelete) {
  TempHome home;
  Profile p;
  p.id = "abc";
  p.folder = "Survival";
  save_profiles({p});
  EXPECT_EQ(instance_dir("abc"), home.data() / "instances" / "Survival");
  // An id not in the list gives a folder of the same name, once the id passes the name check
  // below.
  EXPECT_EQ(instance_dir("zzz"), home.data() / "instances" / "zzz");
  for (const char* bad : {"", "..", "a\\b", "a/b", "c:"}) {
    try {
      instance_dir(bad);
      ADD_FAILURE() << bad;
    } catch (const AppError& e) {
      EXPECT_EQ(e.display(), "Nicht gefunden: Ungültiger Dateiname");
    }
  }
  // An id read from the file never leads out of the instances folder.
  spit(profiles_path(), R"([{"id":"evil","folder":"../../x"}])");
  EXPECT_THROW(instance_dir("evil"), AppError);

  save_profiles({p});
  fs::create_directories(instance_dir("abc") / "saves");
  delete_profile("abc");
  EXPECT_TRUE(load_profiles().empty());
  EXPECT_FALSE(fs::exists(home.data() / "instances" / "Survival"));
  // Deleting removes the folder outright rather than moving it anywhere inside instances.
  EXPECT_TRUE(fs::is_empty(home.data() / "instances")) << "nothing of the folder is left aside";
  delete_profile("nobody");  // still answers and rewrites the file
  // Deleting an id that is not there still writes the list, here an empty one.
  EXPECT_EQ(slurp(profiles_path()), "[]");
  try {
    find_profile("nobody");
    ADD_FAILURE();
  } catch (const AppError& e) {
    EXPECT_EQ(e.display(), "Nicht gefunden: Profil nobody");
  }
}

// The folder an unknown id names may be a listed profile's folder under a second name: on
// Windows "survival" is "Survival" (compared here as Windows compares), elsewhere a link can
// be one. It stays, with the worlds in it.
TEST(Profiles, DeletingAnUnknownIdLeavesAListedProfilesFolder) {
  TempHome home;
  Profile p;
  p.id = "abc";
  p.folder = "Survival";
  save_profiles({p});
  const fs::path instances = home.data() / "instances";
  spit(instances / "Survival" / "saves" / "level.dat", "world");
  fs::create_directory_symlink(instances / "Survival", instances / "link");
  // "link" names a symlink to Survival, so removing it as an unknown profile's folder would reach
  // a listed profile's worlds.
  delete_profile("link");
  EXPECT_TRUE(fs::is_symlink(instances / "link"));
  {
    // Only while this object lives are names compared as Windows compares them, so SURVIVAL counts
    // as Survival.
    testkit::NamesAsOnWindows windows;
    fs::create_directories(instances / "SURVIVAL");  // the same folder on Windows
    delete_profile("SURVIVAL");
    EXPECT_TRUE(fs::is_directory(instances / "SURVIVAL"));
  }
  EXPECT_EQ(slurp(instances / "Survival" / "saves" / "level.dat"), "world");
  EXPECT_EQ(load_profiles().size(), 1u);
}

TEST(Profiles, ConcurrentWritersLoseNothing) {
  TempHome home;
  Profile p;
  p.id = "x";
  save_profiles({p});
  std::vector<std::thread> ts;
  for (int i = 0; i < 8; ++i)
    ts.emplace_back([] {
      // Eight threads each add 25, so 200 shows that each read-change-write ran alone; a lost
      // update would give less.
      for (int k = 0; k < 25; ++k) update_profiles([](std::vector<Profile>& l) { l.at(0).play_seconds += 1; });
    });
  for (auto& t : ts) t.join();
  EXPECT_EQ(load_profiles().at(0).play_seconds, 200u);
}

// The page sends only what the player changed. A game that ended between the page's reading
// of the list and its save added play time; the save must not take it back.
TEST(Profiles, FieldUpdatesKeepWhatOthersStoredMeanwhile) {
  TempHome home;
  Profile a;
  a.id = "a";
  a.name = "Alpha";
  a.folder = "Alpha";
  a.play_seconds = 10;
  Profile b = a;
  b.id = "b";
  b.folder = "Beta";
  save_profiles({a, b});
  // Stored after the page read the list: play time goes from 10 to 60, and every case below must
  // keep it.
  update_profiles([](std::vector<Profile>& l) {  // the exit watcher
    l[0].play_seconds += 50;
    l[0].last_played = "2026-01-01T00:00:00+00:00";
  });

  // The cases run in order on the same record, so each expects what earlier ones left, such as
  // Fabric and 4096 staying through "nothing".
  struct Case {
    const char* what;
    Json fields;
    std::string name, folder;
    Loader loader;
    uint32_t ram_mb;
  } cases[] = {
      {"name only", {{"name", "Alpha Prime"}}, "Alpha Prime", "Alpha", Loader::Vanilla, 0},
      {"loader and memory", {{"loader", "fabric"}, {"ram_mb", 4096}}, "Alpha Prime", "Alpha", Loader::Fabric, 4096},
      {"nothing", Json::object(), "Alpha Prime", "Alpha", Loader::Fabric, 4096},
      {"a folder that is no plain name keeps the stored one", {{"folder", "../x"}}, "Alpha Prime", "Alpha", Loader::Fabric, 4096},
      {"so does one Windows cannot hold", {{"folder", "a|b?c"}}, "Alpha Prime", "Alpha", Loader::Fabric, 4096},
      {"or one too long for a name", {{"folder", std::string(300, 'x')}}, "Alpha Prime", "Alpha", Loader::Fabric, 4096},
      {"another profile's folder is numbered", {{"folder", "beta"}}, "Alpha Prime", "beta (1)", Loader::Fabric, 4096},
      {"the id is not a field to change", {{"id", "other"}, {"name", "A"}}, "A", "beta (1)", Loader::Fabric, 4096},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Profile stored = update_profile_fields("a", c.fields);
    const Profile on_disk = load_profiles().at(0);
    for (const Profile* p : {&stored, &on_disk}) {
      EXPECT_EQ(p->id, "a");
      EXPECT_EQ(p->name, c.name);
      EXPECT_EQ(p->folder, c.folder);
      EXPECT_EQ(p->loader, c.loader);
      EXPECT_EQ(p->ram_mb, c.ram_mb);
      EXPECT_EQ(p->play_seconds, 60u);
      EXPECT_EQ(p->last_played, "2026-01-01T00:00:00+00:00");
    }
    EXPECT_EQ(load_profiles().at(1).name, "Alpha") << "the other profile is untouched";
  }

  // Refused before anything is written.
  const std::string before = slurp(profiles_path());
  const struct {
    Json fields;
    std::string error;
  } refused[] = {
      {{{"nmae", "x"}}, "unknown field `nmae`"},
      {{{"ram_mb", "8"}}, "invalid type: string \"8\", expected u32"},
      {{{"loader", "Fabric"}}, ""},  // the record's own text for a loader outside the five
      {Json::array(), "invalid type: sequence, expected a map of profile fields"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.fields.dump());
    try {
      check_profile_fields(r.fields);
      ADD_FAILURE() << "accepted";
    } catch (const JsonError& e) {
      // An empty text means the message itself is not checked.
      if (!r.error.empty()) {
        EXPECT_EQ(e.what(), r.error);
      }
    }
    EXPECT_THROW(update_profile_fields("a", r.fields), JsonError);
  }
  try {
    update_profile_fields("nobody", {{"name", "x"}});
    ADD_FAILURE();
  } catch (const AppError& e) {
    EXPECT_EQ(e.display(), "Nicht gefunden: Profil nobody");
  }
  EXPECT_EQ(slurp(profiles_path()), before);
}

TEST(Timestamps, Rfc3339Fractions) {
  struct Case {
    int64_t s;
    uint32_t ns;
    const char* want;
  };
  // The fraction is written in groups of three digits, as many as are needed: .500, .123456,
  // .123456789, and .000000001 for one nanosecond. With zero nanoseconds it is left out.
  const Case cases[] = {
      {0, 0, "1970-01-01T00:00:00+00:00"},
      {1767225600, 500000000, "2026-01-01T00:00:00.500+00:00"},
      {1767225600, 123456000, "2026-01-01T00:00:00.123456+00:00"},
      {1767225600, 123456789, "2026-01-01T00:00:00.123456789+00:00"},
      {1767225600, 1, "2026-01-01T00:00:00.000000001+00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_rfc3339(c.s, c.ns), c.want);
}
