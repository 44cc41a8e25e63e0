#pragma once
// A loopback stand-in for Mojang's version service and Adoptium, with a tiny Java "game"
// compiled at test time, shared by the launch tests.
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "../kit/fake_server.h"
#include "base/events.h"
#include "base/json.h"

namespace launchtest {

namespace fs = std::filesystem;
using quor::Json;

// Keeps every event in arrival order.
class RecordingSink : public quor::base::EventSink {
 public:
  void emit(const std::string& name, const Json& payload) override;
  std::vector<std::pair<std::string, Json>> all() const;
  std::vector<Json> named(const std::string& name) const;
  // (stage, current, total, detail) of every "launch://progress", as one compact text each.
  std::vector<std::string> progress() const;

 private:
  mutable std::mutex mu_;
  std::vector<std::pair<std::string, Json>> events_;
};

// "stage current/total detail"
std::string progress_line(const Json& p);

std::string sha1(const std::string& bytes);

// The display text of the AppError the call throws, or "(no error)".
std::string error_of(const std::function<void()>& fn);

// Class files of the fake game and its library, compiled once per test run with javac.
struct GameJars {
  std::string client_jar;   // FakeGame.class (main class "FakeGame")
  std::string library_jar;  // fakelib/Helper.class
  std::string natives_jar;  // META-INF/MANIFEST.MF and linux/x64/libfakenative.so
};
const GameJars& game_jars();

// The system's java executable (resolved through links), for wrappers that exec it.
std::string system_java();

// A version service on loopback serving one version, "1.19.4": manifest, description,
// four library entries (allowed, denied by an os rule, a second version of the first, a
// natives-only entry), an asset index with three objects and the client jar.
struct VersionService {
  VersionService();
  ~VersionService();

  // Points the in-process endpoints at the fake (undone by the destructor).
  void use_in_process();
  // {"mojang-meta": ..., "mojang-resources": ..., "adoptium": ...} written to `file`.
  void write_endpoints_file(const fs::path& file) const;

  // Serves the current `description` (and asset index) again after a test changed them.
  void publish();

  quor::testkit::FakeServer srv;
  std::string version = "1.19.4";
  Json description;
  Json asset_index;
  std::map<std::string, std::string> objects;  // hash -> bytes
};

// Answers Adoptium's checksum and binary requests for `major` on this machine with the
// archive and the published checksum given.
void serve_runtime(quor::testkit::FakeServer& srv, uint32_t major, const std::string& archive, const std::string& checksum);

// A JRE archive whose bin/java runs `script_body` (a /bin/sh script), under a top folder
// named after the release, plus entries that try to leave the target folder.
std::string runtime_archive(const std::string& script_body);

}  // namespace launchtest
