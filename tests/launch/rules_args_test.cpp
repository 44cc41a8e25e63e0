// Pure pieces of the launch: rule verdicts, library coordinates, the Java major of a game
// version, the "-version" reading and the argument list.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "launch/arguments.h"
#include "launch/java.h"
#include "launch/libraries.h"
#include "platform/os.h"
#include "platform/process.h"

using quor::Json;
namespace launch = quor::launch;

namespace {

std::string own_os() { return quor::platform::os_name(); }
// Yields an OS name different from the host's: "linux" on osx, "osx" anywhere else.
std::string other_os() { return own_os() == "osx" ? "linux" : "osx"; }

}  // namespace

// As the table pins down: a missing, empty or non-array rule list allows. Otherwise the last rule
// that applies decides, and when none applies the result is disallowed. Rules with "features"
// never apply, OS names compare case-sensitively, and an "os" holding only an arch, or not an
// object at all, still applies. A non-object entry or a non-text action counts as an allowing
// rule, while an unknown action text denies.
TEST(RulesAllow, Table) {
  struct Case {
    const char* what;
    std::string rules;
    bool allowed;
  };
  const std::string own = own_os(), other = other_os();
  const Case cases[] = {
      {"no rules", "", true},
      {"empty array", "[]", true},
      {"not an array", R"({"action":"disallow"})", true},
      {"allow then disallow own os", R"([{"action":"allow"},{"action":"disallow","os":{"name":")" + own + R"("}}])", false},
      {"allow only other os", R"([{"action":"allow","os":{"name":")" + other + R"("}}])", false},
      {"allow own os", R"([{"action":"allow","os":{"name":")" + own + R"("}}])", true},
      {"features never apply", R"([{"action":"allow","features":{"is_demo_user":true}}])", false},
      {"disallow other os applies to nobody", R"([{"action":"disallow","os":{"name":")" + other + R"("}}])", false},
      {"os with only an arch", R"([{"action":"allow","os":{"arch":"x86"}}])", true},
      {"os name of the wrong case",
       R"([{"action":"allow","os":{"name":")" + std::string(1, char(toupper(own[0]))) + own.substr(1) + R"("}}])", false},
      {"non-object rule allows", R"([{"action":"disallow"}, 5])", true},
      {"action not a text allows", R"([{"action":1}])", true},
      {"unknown action denies", R"([{"action":"maybe"}])", false},
      {"os not an object still applies", R"([{"action":"allow","os":"x"}])", true},
      {"last applying rule wins", R"([{"action":"disallow"},{"action":"allow","os":{"name":")" + other + R"("}}])", false},
  };
  for (const auto& c : cases) {
    Json rules;
    // Empty text stands for passing nullptr, not a parsed JSON null.
    if (!c.rules.empty()) rules = Json::parse(c.rules);
    EXPECT_EQ(launch::rules_allow(c.rules.empty() ? nullptr : &rules), c.allowed) << c.what;
  }
}

// The path turns the group's dots into slashes and builds
// artifact/version/artifact-version[-classifier].jar. The key drops the version, so two versions
// of a library share one key. A fifth part is ignored, and missing parts become empty, as "lonely"
// giving "lonely///-.jar" shows.
TEST(LibraryCoordinates, PathAndKey) {
  struct Case {
    const char* name;
    const char* path;
    const char* key;
  };
  const Case cases[] = {
      {"org.lwjgl:lwjgl:3.3.3:natives-windows", "org/lwjgl/lwjgl/3.3.3/lwjgl-3.3.3-natives-windows.jar",
       "org.lwjgl:lwjgl:natives-windows"},
      {"com.mojang:brigadier:1.0.18", "com/mojang/brigadier/1.0.18/brigadier-1.0.18.jar", "com.mojang:brigadier:"},
      {"a.b:c:1:d:ignored", "a/b/c/1/c-1-d.jar", "a.b:c:d"},
      {"lonely", "lonely///-.jar", "lonely::"},
      {"", "///-.jar", "::"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(launch::library_path_from_name(c.name), c.path) << c.name;
    EXPECT_EQ(launch::library_key(c.name), c.key) << c.name;
  }
}

// Releases from 1.20.5 need 21, 1.17 to 1.20.4 need 17 and older ones 8. Snapshot names,
// pre-release and rc suffixes, and empty text get 21. A non-numeric or overflowing third part, as
// in "1.20.x", leaves 1.20 at 17.
TEST(RequiredJavaMajor, Table) {
  const std::pair<const char*, uint32_t> cases[] = {
      {"1.21.1", 21},   {"1.20.5", 21}, {"1.20.4", 17},           {"1.20", 17},      {"1.18.2", 17},     {"1.17", 17},
      {"1.16.5", 8},    {"1.8.9", 8},   {"24w14a", 21},           {"1.20-pre1", 21}, {"1.20.6-rc1", 21}, {"1.20.x", 17},
      {"1. 19 .2", 17}, {"1.+18", 17},  {"1.20.99999999999", 17}, {"", 21},
  };
  for (auto& [v, major] : cases) EXPECT_EQ(launch::required_java_major(v), major) << v;
}

// The major comes from the quoted version. "1.8.0_392" gives 8, "17" gives 17, and a missing
// closing quote still parses. A lone "1" or "1.x" is not usable, and major is only checked for
// usable results.
TEST(JavaVersionOutput, Table) {
  struct Case {
    const char* err;
    bool usable;
    uint32_t major;
  };
  const Case cases[] = {
      {"openjdk version \"21.0.2\" 2024-01-16\nOpenJDK Runtime Environment", true, 21},
      {"java version \"1.8.0_392\"\nJava(TM) SE Runtime Environment", true, 8},
      {"openjdk version \"17\" 2021-09-14", true, 17},
      {"openjdk version \"17.0.8", true, 17},
      {"no quotes at all", false, 0},
      {"version \"abc\"", false, 0},
      {"version \"1\"", false, 0},
      {"version \"1.x\"", false, 0},
  };
  for (const auto& c : cases) {
    auto v = launch::parse_java_version_output(c.err);
    EXPECT_EQ(v.usable, c.usable) << c.err;
    if (c.usable) {
      EXPECT_EQ(v.major, c.major) << c.err;
    }
  }
}

namespace {

// The class path is written with ':' whatever the platform's separator, so the tests can compare
// it literally.
launch::LaunchValues values() {
  launch::LaunchValues v;
  v.player_name = "Steve";
  v.version_name = "1.21.1";
  v.game_directory = "/g";
  v.assets_root = "/a";
  v.assets_index_name = "17";
  v.auth_uuid = "u-u-i-d";
  v.access_token = "tok";
  v.xuid = "x1";
  v.user_type = "msa";
  v.natives_directory = "/n";
  v.library_directory = "/l";
  v.classpath = "/l/a.jar:/v/c.jar";
  return v;
}

quor::app::AppConfig config(uint32_t ram, std::string jvm_args = "") {
  quor::app::AppConfig c;
  c.ram_mb = ram;
  c.jvm_args = std::move(jvm_args);
  return c;
}

}  // namespace

// "${clientid}" becomes empty, "${version_type}" becomes "release" and the launcher name and
// version are fixed. An unknown placeholder is left exactly as written.
TEST(Placeholders, EveryNameAndChaining) {
  auto v = values();
  std::string sep(1, quor::platform::classpath_separator());
  EXPECT_EQ(launch::substitute_placeholders(
                "${auth_player_name}|${version_name}|${game_directory}|${assets_root}|${assets_index_name}|"
                "${auth_uuid}|${auth_access_token}|${clientid}|${auth_xuid}|${user_type}|${version_type}|"
                "${natives_directory}|${launcher_name}|${launcher_version}|${library_directory}|"
                "${classpath_separator}|${classpath}|${unknown}",
                v),
            "Steve|1.21.1|/g|/a|17|u-u-i-d|tok||x1|msa|release|/n|QuorLauncher|0.5.4|/l|" + sep +
                "|/l/a.jar:/v/c.jar|${unknown}");
  // Old releases: the game parses "--userProperties" as JSON and stopped on the raw text.
  v.auth_session = "token:tok:uuid";
  v.game_assets = "/a/virtual/legacy";
  EXPECT_EQ(launch::substitute_placeholders("${auth_session}|${user_properties}|${game_assets}", v),
            "token:tok:uuid|{}|/a/virtual/legacy");
  // A value holding a later placeholder is replaced again, an earlier one is not.
  v.player_name = "${version_name}";
  v.access_token = "${auth_player_name}";
  // "${version_name}" in the player name becomes "1.21.1", while "${auth_player_name}" in the
  // token stays raw.
  EXPECT_EQ(launch::substitute_placeholders("${auth_player_name} ${auth_access_token}", v), "1.21.1 ${auth_player_name}");
}

// The maximum heap is the profile's RAM, or the setting when the profile holds 0. The initial heap
// is half of it, at least 512 and never above the maximum. So 800 gives 512, 1025 gives 512 (half
// rounded down), 1026 gives 513 and 300 is capped at 300.
TEST(Arguments, Memory) {
  struct Case {
    uint32_t profile_ram, setting_ram;
    const char* xmx;
    const char* xms;
  };
  const Case cases[] = {
      {0, 4096, "-Xmx4096M", "-Xms2048M"}, {800, 4096, "-Xmx800M", "-Xms512M"}, {1024, 0, "-Xmx1024M", "-Xms512M"},
      {1025, 0, "-Xmx1025M", "-Xms512M"},  {1026, 0, "-Xmx1026M", "-Xms513M"},  {300, 4096, "-Xmx300M", "-Xms300M"},
  };
  for (const auto& c : cases) {
    quor::app::Profile p;
    p.ram_mb = c.profile_ram;
    // An empty description still yields the heap and library-path arguments first.
    auto args = launch::build_arguments(Json::object(), p, config(c.setting_ram), values());
    ASSERT_GE(args.size(), 3u);
    EXPECT_EQ(args[0], c.xmx);
    EXPECT_EQ(args[1], c.xms) << "an initial heap above the maximum keeps the JVM from starting";
    EXPECT_EQ(args[2], "-Djava.library.path=/n");
  }
}

// Feature rules drop their value, and non-text entries (7 and 5) are skipped. The jvm entry with
// an empty rule array is kept, yet "--demo" with an empty rule array is left out of the game list.
// "minecraftArguments" is ignored when "arguments" exists. User JVM arguments are split on
// whitespace and placed after the memory ones without substitution. Auto-join appends
// "--quickPlayMultiplayer" and the address untouched, leading space included.
TEST(Arguments, ModernDescription) {
  Json v = Json::parse(R"({
    "mainClass": "net.example.Main",
    "arguments": {
      "jvm": [
        {"rules": [{"action": "allow", "os": {"name": "osx"}}], "value": ["-XstartOnFirstThread"]},
        {"rules": [{"action": "allow", "features": {"x": true}}], "value": "-Dfeature"},
        {"value": ["-Dlist=${version_name}", 7, "-Dsecond"]},
        {"rules": [], "value": "-Dempty-rules"},
        5,
        "-cp", "${classpath}"
      ],
      "game": ["--username", "${auth_player_name}", {"rules": [], "value": "--demo"}, "--accessToken",
               "${auth_access_token}"]
    },
    "minecraftArguments": "--ignored"
  })");
  quor::app::Profile p;
  p.auto_join = true;
  p.server_address = " mc.example.net:25565";
  auto args = launch::build_arguments(v, p, config(4096, "  -XX:+UseG1GC \t -Dx=${version_name}  "), values());
  std::vector<std::string> want = {"-Xmx4096M",
                                   "-Xms2048M",
                                   "-Djava.library.path=/n",
                                   "-XX:+UseG1GC",
                                   "-Dx=${version_name}",
                                   "-Dlist=1.21.1",
                                   "-Dsecond",
                                   "-Dempty-rules",
                                   "-cp",
                                   "/l/a.jar:/v/c.jar",
                                   "net.example.Main",
                                   "--username",
                                   "Steve",
                                   "--accessToken",
                                   "tok",
                                   "--quickPlayMultiplayer",
                                   " mc.example.net:25565"};
  EXPECT_EQ(args, want);
}

// Without an "arguments" object the legacy text is split on runs of spaces. A default "-cp", class
// path and main class are added.
TEST(Arguments, LegacyDescriptionAndFallbacks) {
  Json v = Json::parse(R"({"minecraftArguments": "  --username ${auth_player_name}   --gameDir ${game_directory} "})");
  quor::app::Profile p;
  p.auto_join = true;  // but no address: nothing is added
  auto args = launch::build_arguments(v, p, config(2048), values());
  std::vector<std::string> want = {"-Xmx2048M",
                                   "-Xms1024M",
                                   "-Djava.library.path=/n",
                                   "-cp",
                                   "/l/a.jar:/v/c.jar",
                                   "net.minecraft.client.main.Main",
                                   "--username",
                                   "Steve",
                                   "--gameDir",
                                   "/g"};
  EXPECT_EQ(args, want);

  // An empty jvm array gives no class path at all.
  auto bare = launch::build_arguments(Json::parse(R"({"arguments": {"jvm": []}})"), p, config(2048), values());
  EXPECT_EQ(std::count(bare.begin(), bare.end(), "-cp"), 0);
}

// Offline accounts get token "0", user type "legacy" and session "-". Online sessions are
// "token:TOKEN:UUID" with the UUID's dashes removed. The kind compares case-sensitively, so
// "Online" counts as legacy.
TEST(Arguments, TokenAndUserType) {
  quor::Account offline{"u", "Steve", "", "offline"};
  EXPECT_EQ(launch::access_token_for(offline), "0");
  EXPECT_EQ(launch::user_type_for(offline), "legacy");
  EXPECT_EQ(launch::auth_session_for(offline, "0"), "-");
  EXPECT_EQ(launch::auth_session_for({"11111111-2222-3333-4444-555555555555", "Alex", "x", "online"}, "tok"),
            "token:tok:11111111222233334444555555555555");
  quor::Account weird = offline;
  weird.kind = "Online";
  EXPECT_EQ(launch::user_type_for(weird), "legacy");
  // An online account's token comes from the registered account source; none gives "0".
  struct Source : quor::app::AccountSource {
    std::optional<quor::Account> stored_active_account() override { return std::nullopt; }
    std::string access_token(const quor::Account&) override {
      if (fail) throw std::runtime_error("store locked");
      return "secret-token";
    }
    bool fail = false;
  } source;
  quor::Account online{"11111111-2222-3333-4444-555555555555", "Alex", "x", "online"};
  EXPECT_EQ(launch::user_type_for(online), "msa");
  EXPECT_EQ(launch::access_token_for(online), "0") << "no account source registered";
  EXPECT_EQ(launch::access_token_for(offline, &source), "0");
  EXPECT_EQ(launch::access_token_for(online, &source), "secret-token");
  source.fail = true;
  EXPECT_EQ(launch::access_token_for(online, &source), "0") << "a failing source still lets the game start";
}
