/*
 * Shared launch-test fixtures: a thread-safe event sink, a FakeGame program compiled from embedded
 * Java and packed into client, library and natives jars, and a VersionService whose server offers
 * a version manifest, a version document, an asset index, libraries and asset objects. A test
 * builds a VersionService and may change version or description, then calls publish to route them
 * as they stand. Next it calls use_in_process, or write_endpoints_file for a separate process, to
 * point the three endpoint names at the server. The destructor stops the server and clears those
 * overrides. The jars are built once per process, and the compiled classes are cached across
 * processes by a digest of the sources. serve_runtime and runtime_archive add a Java runtime
 * listing and a runtime archive to a server.
 */
#include "fixture.h"

#include "../kit/scoped.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "../kit/temp_home.h"
#include "../kit/zipfix.h"
#include "base/endpoints.h"
#include "base/error.h"
#include "launch/java.h"
#include "platform/os.h"
#include "platform/process.h"
#include "util/archive.h"
#include "util/digest.h"

namespace launchtest {

using quor::testkit::FakeResponse;

// Launch code may emit from its own threads, so every access to events_ holds mu_.
void RecordingSink::emit(const std::string& name, const Json& payload) {
  std::lock_guard lk(mu_);
  events_.emplace_back(name, payload);
}

// Returns a copy taken under the lock, so callers can iterate while new events keep arriving.
std::vector<std::pair<std::string, Json>> RecordingSink::all() const {
  std::lock_guard lk(mu_);
  return events_;
}

// Filters a snapshot from all(), keeping emission order.
std::vector<Json> RecordingSink::named(const std::string& name) const {
  std::vector<Json> out;
  for (auto& [n, p] : all())
    if (n == name) out.push_back(p);
  return out;
}

// Formats a progress payload, e.g. stage "assets", current 3, total 10, detail "x" gives "assets
// 3/10 x".
std::string progress_line(const Json& p) {
  return p["stage"].get<std::string>() + " " + std::to_string(p["current"].get<uint64_t>()) + "/" +
         std::to_string(p["total"].get<uint64_t>()) + " " + p["detail"].get<std::string>();
}

std::vector<std::string> RecordingSink::progress() const {
  std::vector<std::string> out;
  for (auto& p : named("launch://progress")) out.push_back(progress_line(p));
  return out;
}

std::string sha1(const std::string& bytes) { return quor::util::sha1_hex(bytes); }

// Hands "(no error)" to the testkit helper as the text to use when fn throws nothing.
std::string error_of(const std::function<void()>& fn) { return quor::testkit::error_of(fn, "(no error)"); }

namespace {

// The game echoes each argument as "arg:", and honours --exitCode, --sleepMs and --lines. It
// prints the library helper's greeting and the fake.launcher property. It reports whether
// libfakenative.so is a file in java.library.path, then prints its working directory and writes
// one line to stderr and one ending in CRLF. Next it writes the requested lines through a stream
// without autoflush, sleeps, and exits with the code. The helper call fails if the library jar is
// missing from the classpath.
const char* kGameSource = R"(
import java.io.File;
public class FakeGame {
  public static void main(String[] args) throws Exception {
    int code = 0;
    long sleep = 0;
    long lines = 0;
    for (int i = 0; i < args.length; i++) {
      System.out.println("arg:" + args[i]);
      if (i + 1 < args.length && args[i].equals("--exitCode")) code = Integer.parseInt(args[i + 1]);
      if (i + 1 < args.length && args[i].equals("--sleepMs")) sleep = Long.parseLong(args[i + 1]);
      if (i + 1 < args.length && args[i].equals("--lines")) lines = Long.parseLong(args[i + 1]);
    }
    System.out.println("lib:" + fakelib.Helper.hello());
    System.out.println("prop:" + System.getProperty("fake.launcher"));
    String natives = System.getProperty("java.library.path");
    System.out.println("natives:" + new File(natives, "libfakenative.so").isFile());
    System.out.println("cwd:" + new File("").getAbsolutePath());
    System.err.println("warn: on stderr");
    System.out.print("crlf line\r\n");
    java.io.PrintStream out = new java.io.PrintStream(new java.io.FileOutputStream(java.io.FileDescriptor.out), false);
    for (long i = 0; i < lines; i++) out.println("line " + i);
    out.flush();
    System.out.flush();
    Thread.sleep(sleep);
    System.exit(code);
  }
}
)";

const char* kHelperSource = R"(
package fakelib;
public class Helper {
  public static String hello() { return "fakelib ok"; }
}
)";

// The compiled classes, kept in the build folder by a digest of their sources so the many
// test processes of one run compile them once.
fs::path compiled_classes() {
  // The folder name is the digest of both sources, so changing either one compiles into a new
  // folder.
  fs::path cache = fs::path(QUOR_BUILD_DIR) / "launch-fixture" / sha1(std::string(kGameSource) + kHelperSource);
  if (fs::exists(cache / "FakeGame.class") && fs::exists(cache / "fakelib" / "Helper.class")) return cache;
  quor::testkit::TempDir dir;
  auto src = dir.path() / "src";
  // Compiled beside the cache folder so the final rename never crosses file systems.
  fs::create_directories(cache.parent_path());
  // A pid-suffixed work folder keeps concurrent test processes from writing into the same one.
  auto out = cache.parent_path() / (cache.filename().string() + ".tmp-" + std::to_string(::getpid()));
  fs::remove_all(out);
  quor::testkit::spit(src / "FakeGame.java", kGameSource);
  quor::testkit::spit(src / "fakelib" / "Helper.java", kHelperSource);
  fs::create_directories(out);
  // Needs javac on PATH; its output is folded into stdout.
  std::string cmd = "javac -nowarn -d '" + out.string() + "' '" + (src / "FakeGame.java").string() + "' '" +
                    (src / "fakelib" / "Helper.java").string() + "' 2>&1";
  if (std::system(cmd.c_str()) != 0) throw std::runtime_error("javac failed: " + cmd);
  std::error_code ec;
  fs::rename(out, cache, ec);  // a process that got there first already put the same classes in place
  // Clears the work folder when the rename did not consume it.
  fs::remove_all(out, ec);
  if (!fs::exists(cache / "FakeGame.class")) throw std::runtime_error("compiled classes missing in " + cache.string());
  return cache;
}

GameJars build_jars() {
  const fs::path out = compiled_classes();
  GameJars j;
  // The client jar holds FakeGame at its root, and the library jar holds fakelib/Helper. The
  // natives jar holds a linux/x64 file whose bytes are only text, since the game checks only that
  // the file exists.
  j.client_jar = quor::util::zip_write_to_memory({{"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\n\r\n"},
                                                  {"FakeGame.class", quor::testkit::slurp(out / "FakeGame.class")}});
  j.library_jar = quor::util::zip_write_to_memory(
      {{"fakelib/", ""}, {"fakelib/Helper.class", quor::testkit::slurp(out / "fakelib" / "Helper.class")}});
  j.natives_jar = quor::util::zip_write_to_memory({{"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\n\r\n"},
                                                   {"linux/x64/", ""},
                                                   {"linux/x64/libfakenative.so", "not really a library"}});
  return j;
}

}  // namespace

const GameJars& game_jars() {
  // A function-local static: built on first use, once per process, with thread-safe
  // initialisation.
  static const GameJars jars = build_jars();
  return jars;
}

std::string system_java() {
  // Resolves every symlink of the java on PATH. Returns an empty string if popen fails or prints
  // nothing; only the first line is read, up to 4095 chars.
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen("readlink -f \"$(command -v java)\"", "r"), pclose);
  char buf[4096] = {};
  std::string out;
  if (p && fgets(buf, sizeof buf, p.get())) out = buf;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

VersionService::VersionService() {
  const GameJars& jars = game_jars();
  const std::string base = srv.base_url();
  // The natives classifier key matches this system's name, so the launcher selects it.
  const std::string natives = std::string("natives-") + quor::platform::os_name();
  std::string old_lib = "an older fakelib that must never be fetched";
  std::string mac_lib = "a library for another system";

  srv.route("/lib/fakelib-1.0.jar", FakeResponse::bytes(jars.library_jar));
  srv.route("/lib/fakelib-0.9.jar", FakeResponse::bytes(old_lib));
  srv.route("/lib/macos-only.jar", FakeResponse::bytes(mac_lib));
  srv.route("/lib/fakenative-natives.jar", FakeResponse::bytes(jars.natives_jar));
  srv.route("/client/1.19.4.jar", FakeResponse::bytes(jars.client_jar));

  // Three objects keyed by their sha1, which is also the key the fallback route looks up.
  for (std::string body : {"sound one", "language two", "texture three"}) objects[sha1(body)] = body;
  // The fallback for paths with no exact route. For "/ab/<hash>" the text after the second slash
  // is looked up, so "/3f/3fxyz" finds key "3fxyz"; the two-character part is not checked. Misses
  // return 404.
  srv.route_prefix("/", [this](const quor::testkit::FakeRequest& r) {
    // Asset objects live at /<first two>/<hash>.
    auto slash = r.path.find('/', 1);
    if (slash != std::string::npos) {
      auto it = objects.find(r.path.substr(slash + 1));
      if (it != objects.end()) return FakeResponse::bytes(it->second);
    }
    return FakeResponse::with_status(404, "not found");
  });

  Json idx_objects = Json::object();
  int n = 0;
  for (auto& [hash, body] : objects)
    idx_objects["minecraft/fake/file" + std::to_string(n++)] = {{"hash", hash}, {"size", body.size()}};
  asset_index = {{"objects", idx_objects}};

  auto artifact = [&](const std::string& path, const std::string& file, const std::string& bytes) {
    return Json{{"artifact", {{"path", path}, {"sha1", sha1(bytes)}, {"size", bytes.size()}, {"url", base + file}}}};
  };
  // The jvm list has an entry gated to osx. The game list has --demo gated on the demo feature,
  // and ends with --exitCode 3 and --sleepMs 1500, so the game exits with 3 after about 1.5
  // seconds.
  description = Json::parse(R"({
    "id": "1.19.4",
    "mainClass": "FakeGame",
    "arguments": {
      "jvm": [
        {"rules": [{"action": "allow", "os": {"name": "osx"}}], "value": ["-XstartOnFirstThread"]},
        "-Djava.library.path=${natives_directory}",
        "-Dfake.launcher=${launcher_name}/${launcher_version}",
        "-cp", "${classpath}"
      ],
      "game": [
        "--username", "${auth_player_name}", "--version", "${version_name}",
        "--gameDir", "${game_directory}", "--assetsDir", "${assets_root}",
        "--assetIndex", "${assets_index_name}", "--uuid", "${auth_uuid}",
        "--accessToken", "${auth_access_token}", "--userType", "${user_type}",
        "--versionType", "${version_type}",
        {"rules": [{"action": "allow", "features": {"is_demo_user": true}}], "value": "--demo"},
        "--exitCode", "3", "--sleepMs", "1500"
      ]
    },
    "assetIndex": {"id": "fake-3", "sha1": "ignored", "size": 1},
    "type": "release"
  })");
  description["assetIndex"]["url"] = base + "/indexes/fake-3.json";
  description["downloads"] = {{"client", {{"sha1", sha1(jars.client_jar)}, {"url", base + "/client/1.19.4.jar"}}}};
  Json libs = Json::array();
  libs.push_back(
      {{"name", "com.example:fakelib:1.0"},
       {"downloads", artifact("com/example/fakelib/1.0/fakelib-1.0.jar", "/lib/fakelib-1.0.jar", jars.library_jar)}});
  // Allowed only on osx, so on other systems it should be neither downloaded nor placed on the
  // classpath.
  libs.push_back({{"name", "com.example:macos-only:1.0"},
                  {"downloads", artifact("com/example/macos-only/1.0/macos-only-1.0.jar", "/lib/macos-only.jar", mac_lib)},
                  {"rules", Json::parse(R"([{"action": "allow", "os": {"name": "osx"}}])")}});
  // Same coordinates as the first library, listed later with an older version; its body is plain
  // text, not a jar.
  libs.push_back({{"name", "com.example:fakelib:0.9"},
                  {"downloads", artifact("com/example/fakelib/0.9/fakelib-0.9.jar", "/lib/fakelib-0.9.jar", old_lib)}});
  // A natives-only library: it has classifiers and no artifact, and no size field.
  libs.push_back({{"name", "com.example:fakenative:1.0"},
                  {"downloads",
                   {{"classifiers",
                     {{natives,
                       {{"path", "com/example/fakenative/1.0/fakenative-1.0-" + natives + ".jar"},
                        {"sha1", sha1(jars.natives_jar)},
                        {"url", base + "/lib/fakenative-natives.jar"}}}}}}}});
  description["libraries"] = libs;
  publish();
}

VersionService::~VersionService() {
  // The server's threads read the fields below, which are destroyed before the server member.
  srv.stop();
  for (auto s : {"mojang-meta", "mojang-resources", "adoptium"}) quor::base::set_endpoint_override(s, "");
}

void VersionService::publish() {
  // The manifest lists a snapshot, the current version as latest release, and an old alpha. Only
  // the current version's url has an exact route; the other two fall to the prefix handler and get
  // 404.
  Json manifest = {{"latest", {{"release", version}}},
                   {"versions",
                    Json::array({{{"id", "24w14a"}, {"type", "snapshot"}, {"url", srv.url("/v/24w14a.json")}},
                                 {{"id", version}, {"type", "release"}, {"url", srv.url("/v/" + version + ".json")}},
                                 {{"id", "rd-132211"}, {"type", "old_alpha"}, {"url", srv.url("/v/rd.json")}}})}};
  srv.route("/mc/game/version_manifest_v2.json", FakeResponse::json(manifest.dump()));
  srv.route("/v/" + version + ".json", FakeResponse::json(description.dump()));
  srv.route("/indexes/fake-3.json", FakeResponse::json(asset_index.dump()));
}

void VersionService::use_in_process() {
  // Points all three endpoint names at this server for launches in this process.
  for (auto s : {"mojang-meta", "mojang-resources", "adoptium"}) quor::base::set_endpoint_override(s, srv.base_url());
}

// Writes the same three names, each mapped to the base url, as a JSON object for a launcher run in
// another process.
void VersionService::write_endpoints_file(const fs::path& file) const {
  Json j = Json::object();
  for (auto s : {"mojang-meta", "mojang-resources", "adoptium"}) j[s] = srv.base_url();
  quor::testkit::spit(file, j.dump());
}

void serve_runtime(quor::testkit::FakeServer& srv, uint32_t major, const std::string& archive, const std::string& checksum) {
  auto t = quor::launch::adoptium_target();
  const std::string m = std::to_string(major);
  Json assets = Json::array();
  // The jdk entry carries a checksum of 64 'f' characters; only the jre entry carries the given
  // checksum, a release name and the archive's file name.
  assets.push_back({{"binary",
                     {{"architecture", t.arch},
                      {"image_type", "jdk"},
                      {"os", t.os},
                      {"package", {{"checksum", std::string(64, 'f')}, {"name", "the-jdk.tar.gz"}}}}}});
  assets.push_back({{"binary",
                     {{"architecture", t.arch},
                      {"image_type", "jre"},
                      {"os", t.os},
                      {"package", {{"checksum", checksum}, {"name", "the-jre.tar.gz"}}}}},
                    {"release_name", "jdk-" + m + "+1"}});
  srv.route("/v3/assets/latest/" + m + "/hotspot", FakeResponse::json(assets.dump()));
  // The binary route is built from the current target's os and arch, so it matches only requests
  // for this machine's jre.
  srv.route("/v3/binary/latest/" + m + "/ga/" + t.os + "/" + t.arch + "/jre/hotspot/normal/eclipse",
            FakeResponse::bytes(archive));
}

std::string runtime_archive(const std::string& script_body) {
  using quor::testkit::FixEntry;
  // The archive holds a runtime whose bin/java is a shell script running script_body, with mode
  // 0755. It also holds entries with paths leading outside the runtime root, one with an absolute
  // path, and a symlink to /etc, so extraction can be checked against them.
  return quor::testkit::make_tar_gz({
      FixEntry::dir("jdk-test-jre/"),
      FixEntry::dir("jdk-test-jre/bin/"),
      FixEntry::file("jdk-test-jre/bin/java", "#!/bin/sh\n" + script_body + "\n", 0755),
      FixEntry::file("jdk-test-jre/release", "JAVA_VERSION=\"test\"\n"),
      FixEntry::file("../escape.txt", "outside"),
      FixEntry::file("/tmp/quor-launch-abs-escape.txt", "absolute"),
      FixEntry::file("jdk-test-jre/../../escape2.txt", "climbing"),
      FixEntry::symlink("jdk-test-jre/lib-link", "/etc"),
  });
}

}  // namespace launchtest
