/*
 * Builds the fakes that mod-loader tests run against. Small Java sources are compiled with javac
 * into a build-folder cache keyed by a hash of their text, and the classes are packed into jars
 * held in memory. The installer jar carries its own properties file, so one compiled class can act
 * in every mode and write whatever profile a test hands it. LoaderHost registers loader meta,
 * metadata and installer routes on the version service's server. It then points either the
 * in-process endpoint overrides or an endpoints file at that one server; its destructor clears the
 * overrides again.
 */
#include "loader_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "../kit/temp_home.h"
#include "base/endpoints.h"
#include "base/fileio.h"
#include "util/archive.h"

namespace launchtest {

using quor::testkit::FakeResponse;

namespace {

// Java source of the loader's main class. FakeGame is only looked up by name at run time, so it
// has to come from the class path the launcher builds. The printed "loader:" line is what the
// end-to-end tests match first.
const char* kLoaderSource = R"(
public class FakeLoader {
  public static void main(String[] args) throws Exception {
    System.out.println("loader:" + System.getProperty("fake.loader"));
    Class.forName("FakeGame").getMethod("main", String[].class).invoke(null, (Object) args);
  }
}
)";

// Java source of the installer, run with the flag as args[0] and the data root as args[1]. It
// appends its run line before acting on the mode, so even a refused flag is counted by
// installer_runs. install copies the bundled profile.json to versions/FOLDER/FOLDER.json. It
// copies the bundled loader.jar below libraries only when "lib" is non-empty. Any mode text
// without its own case takes the default branch and exits 1.
const char* kInstallerSource = R"(
import java.io.*;
import java.nio.file.*;
import java.util.Properties;

public class FakeInstaller {
  static byte[] resource(String name) throws IOException {
    try (InputStream in = FakeInstaller.class.getResourceAsStream(name)) { return in.readAllBytes(); }
  }
  static void install(Path root, Properties p) throws IOException {
    String folder = p.getProperty("folder");
    Path dir = root.resolve("versions").resolve(folder);
    Files.createDirectories(dir);
    Files.write(dir.resolve(folder + ".json"), resource("/profile.json"));
    String lib = p.getProperty("lib", "");
    if (!lib.isEmpty()) {
      Path jar = root.resolve("libraries").resolve(lib);
      Files.createDirectories(jar.getParent());
      Files.write(jar, resource("/loader.jar"));
    }
    System.out.println("installed " + folder);
  }
  public static void main(String[] args) throws Exception {
    Properties p = new Properties();
    p.load(new ByteArrayInputStream(resource("/fake-installer.properties")));
    String mode = p.getProperty("mode"), flag = args[0];
    Path root = Paths.get(args[1]);
    Files.write(root.resolve("installer-runs.txt"),
        (flag + " " + new File("").getAbsolutePath() + "\n").getBytes("UTF-8"),
        StandardOpenOption.CREATE, StandardOpenOption.APPEND);
    switch (mode) {
      case "ok": install(root, p); System.exit(0);
      case "nonzero": install(root, p); System.err.println("warning: exiting with 1"); System.exit(1);
      case "second-flag":
        if (flag.equals("--installClient")) { System.err.println("Unrecognized option: " + flag); System.exit(2); }
        install(root, p); System.exit(0);
      case "slow": Thread.sleep(1000); install(root, p); System.exit(0);
      case "noisy": {
        OutputStream out = new BufferedOutputStream(new FileOutputStream(FileDescriptor.out));
        byte[] line = "Größenänderung übernommen – 進捗 ✓ \u00ff\n".getBytes("UTF-8");
        for (int i = 0; i < 60000; i++) { out.write(line); if (i % 1000 == 0) out.write(new byte[] {(byte) 0xff, (byte) 0xc3}); }
        out.flush();
        System.exit(1);
      }
      case "hang": {
        Process child = new ProcessBuilder("sleep", "600").start();
        Files.write(root.resolve("installer-child.pid"), Long.toString(child.pid()).getBytes("UTF-8"));
        Thread.sleep(600000);
      }
      default:
        System.out.println("doing nothing for " + flag);
        System.err.println("no profile written");
        System.exit(1);
    }
  }
}
)";

// Manifest lines end in CRLF and a blank line closes the main section. manifest("") yields only
// the version line, so the loader jar has no Main-Class. manifest("FakeInstaller") adds
// "Main-Class: FakeInstaller", which lets the launcher start the installer jar directly.
std::string manifest(const std::string& main) {
  return "Manifest-Version: 1.0\r\n" + (main.empty() ? "" : "Main-Class: " + main + "\r\n") + "\r\n";
}

}  // namespace

// The cache key is the SHA-1 of every name, newline and text joined in map order, which is sorted
// by file name. Equal source maps therefore share one cache folder across test runs. Throws
// std::runtime_error when javac exits non-zero.
fs::path compile_java(const std::map<std::string, std::string>& sources) {
  std::string all;
  for (auto& [name, text] : sources) all += name + "\n" + text;
  fs::path cache = fs::path(QUOR_BUILD_DIR) / "loader-fixture" / sha1(all);
  // ".done" is written only after javac has succeeded, so its presence marks a complete folder.
  if (fs::exists(cache / ".done")) return cache;
  // The .java files go to a temporary folder; only the classes end up in the cache.
  quor::testkit::TempDir dir;
  fs::create_directories(cache.parent_path());
  // The pid suffix gives each parallel test process its own build folder, so two compilations of
  // the same sources never write into one folder.
  auto out = cache.parent_path() / (cache.filename().string() + ".tmp-" + std::to_string(::getpid()));
  // Clears whatever a previous process with the same pid left behind.
  fs::remove_all(out);
  fs::create_directories(out);
  std::string cmd = "javac -nowarn -encoding UTF-8 -d '" + out.string() + "'";
  for (auto& [name, text] : sources) {
    quor::testkit::spit(dir.path() / name, text);
    cmd += " '" + (dir.path() / name).string() + "'";
  }
  cmd += " 2>&1";
  if (std::system(cmd.c_str()) != 0) throw std::runtime_error("javac failed: " + cmd);
  // The marker goes in before the rename, so the folder appears under the cache name already
  // complete.
  quor::testkit::spit(out / ".done", "");
  std::error_code ec;
  fs::rename(out, cache, ec);  // another process may have put the same classes in place first
  // After a successful rename `out` no longer exists; after a failed one this drops the duplicate
  // copy.
  fs::remove_all(out, ec);
  return cache;
}

// Built once, on first use, as a function-local static. Every caller gets the same bytes, so the
// SHA-1 served beside the jar and the one written into profiles both match the served file.
const std::string& fake_loader_jar() {
  static const std::string jar = [] {
    fs::path classes = compile_java({{"FakeLoader.java", kLoaderSource}});
    return quor::util::zip_write_to_memory(
        {{"META-INF/MANIFEST.MF", manifest("")}, {"FakeLoader.class", quor::testkit::slurp(classes / "FakeLoader.class")}});
  }();
  return jar;
}

// The classes are compiled once; each call only packs a new jar around them. For example, mode
// "second-flag", folder "1.19.4-forge-45.0.1" and an empty lib_path give
// "mode=second-flag\nfolder=1.19.4-forge-45.0.1\nlib=\n", and the installer then writes no loader
// jar.
std::string fake_installer_jar(const InstallerSpec& spec) {
  static const fs::path classes = compile_java({{"FakeInstaller.java", kInstallerSource}});
  std::string props = "mode=" + spec.mode + "\nfolder=" + spec.folder + "\nlib=" + spec.lib_path + "\n";
  return quor::util::zip_write_to_memory({{"META-INF/MANIFEST.MF", manifest("FakeInstaller")},
                                          {"FakeInstaller.class", quor::testkit::slurp(classes / "FakeInstaller.class")},
                                          {"fake-installer.properties", props},
                                          {"profile.json", spec.profile.dump(2)},
                                          {"loader.jar", fake_loader_jar()}});
}

// A missing runs file reads as empty text and yields an empty list.
std::vector<std::string> installer_runs(const fs::path& data) {
  std::vector<std::string> out;
  std::istringstream in(quor::base::read_file(data / "installer-runs.txt").value_or(""));
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Each version v gets a jar route, its ".sha1" and a profile route. The list route, which holds
// every version in the given order, is registered after the loop. For v = "0.16.9" the jar is at
// /maven/fakeloader/knot/0.16.9/knot-0.16.9.jar, which is the Maven layout of
// "fakeloader:knot:0.16.9" below srv.url("/maven/"). "-Dfake.loader=fabric-0.16.9" makes the
// loader print "loader:fabric-0.16.9".
void LoaderHost::serve_fabric(const std::vector<std::string>& loaders) {
  auto& srv = svc.srv;
  Json list = Json::array();
  for (auto& v : loaders) {
    list.push_back({{"loader", {{"version", v}, {"stable", true}}}});
    const std::string lib = "/maven/fakeloader/knot/" + v + "/knot-" + v + ".jar";
    srv.route(lib, FakeResponse::bytes(fake_loader_jar()));
    srv.route(lib + ".sha1", FakeResponse::text(sha1(fake_loader_jar())));
    Json profile = {{"id", "fabric-loader-" + v + "-" + svc.version},
                    {"inheritsFrom", svc.version},
                    {"mainClass", "FakeLoader"},
                    {"arguments", {{"game", {"--fabricGame", v}}, {"jvm", {"-Dfake.loader=fabric-" + v}}}},
                    {"libraries", {{{"name", "fakeloader:knot:" + v}, {"url", srv.url("/maven/")}}}}};
    srv.route("/v2/versions/loader/" + svc.version + "/" + v + "/profile/json", FakeResponse::json(profile.dump()));
  }
  srv.route("/v2/versions/loader/" + svc.version, FakeResponse::json(list.dump()));
}

// Versions are listed in the given order. The <latest> element holds fixed text and does not
// follow the list.
void LoaderHost::serve_metadata(const std::string& path, const std::vector<std::string>& versions) {
  std::string doc =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<metadata>\n  <versioning>\n    <latest>x</latest>\n"
      "    <versions>\n";
  for (auto& v : versions) doc += "      <version>" + v + "</version>\n";
  doc += "    </versions>\n  </versioning>\n</metadata>\n";
  svc.srv.route(path, FakeResponse::text(doc));
}

// A given sha1_text is served as is, which lets a test serve a checksum that does not match the
// jar.
void LoaderHost::serve_installer(const std::string& path, const std::string& jar, std::optional<std::string> sha1_text) {
  svc.srv.route(path, FakeResponse::bytes(jar));
  svc.srv.route(path + ".sha1", FakeResponse::text(sha1_text ? *sha1_text : sha1(jar)));
}

// The library's checksum is that of fake_loader_jar(), the same bytes the installer writes to
// libraries/lib_path. The file on disk therefore matches without any download, and the URL is left
// empty.
Json LoaderHost::forge_profile(const std::string& id, const std::string& lib_path, const std::string& loader_name) const {
  return {{"id", id},
          {"inheritsFrom", svc.version},
          {"type", "release"},
          {"mainClass", "FakeLoader"},
          {"arguments", {{"game", {"--loaderGame", loader_name}}, {"jvm", {"-Dfake.loader=" + loader_name}}}},
          {"libraries",
           {{{"name", "fakeloader:" + loader_name + ":1.0"},
             {"downloads", {{"artifact", {{"path", lib_path}, {"url", ""}, {"sha1", sha1(fake_loader_jar())}}}}}}}}};
}

LoaderHost::~LoaderHost() {
  // Only the three loader services set by use_in_process are reset, each to empty text.
  for (auto s : {"fabric-meta", "forge-maven", "neoforge-maven"}) quor::base::set_endpoint_override(s, "");
}

void LoaderHost::use_in_process() {
  // The version service switches itself first; the loader services then point at the same server's
  // base URL.
  svc.use_in_process();
  for (auto s : {"fabric-meta", "forge-maven", "neoforge-maven"}) quor::base::set_endpoint_override(s, svc.srv.base_url());
}

void LoaderHost::write_endpoints_file(const fs::path& file) const {
  Json j = Json::object();
  // All six services map to one base URL because every fake shares one server. The in-process
  // overrides are left untouched.
  for (auto s : {"mojang-meta", "mojang-resources", "adoptium", "fabric-meta", "forge-maven", "neoforge-maven"})
    j[s] = svc.srv.base_url();
  quor::testkit::spit(file, j.dump());
}

}  // namespace launchtest
