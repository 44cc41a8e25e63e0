#include "forge/install.h"

#include <mutex>

#include "base/error.h"
#include "base/event_table.h"
#include "base/failure.h"
#include "base/fileio.h"
#include "base/json_store.h"
#include "base/paths.h"
#include "fabric/merge.h"
#include "launch/common.h"
#include "platform/file.h"
#include "platform/file_lock.h"
#include "platform/tracked_children.h"
#include "util/digest.h"
#include "util/http.h"
#include "util/text.h"

namespace quor::forge {

namespace fs = std::filesystem;

namespace {

// What the failure text can show is 1600 characters of at most four bytes each; keeping a
// little more of each stream is enough however much an installer prints.
constexpr size_t kKeptOutput = 8192;
constexpr size_t kShownChars = 1600;
constexpr std::string_view kStub = R"({"profiles":{},"settings":{},"version":3})";

fs::path expected_profile(const std::string& id) { return base::versions_dir() / id / (id + ".json"); }

bool names_kind(std::string_view name, Kind kind) {
  const bool neo = name.starts_with("neoforge");
  if (kind == Kind::NeoForge) return neo;
  return !neo && util::lower_ascii(name).find("forge") != std::string::npos;
}

// The first `n` Unicode scalar values of valid UTF-8.
std::string first_chars(const std::string& utf8, size_t n) {
  size_t i = 0, count = 0;
  while (i < utf8.size()) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
      if (count == n) break;
      ++count;
    }
    ++i;
  }
  return utf8.substr(0, i);
}

bool profile_present(const std::string& id, const std::string& hint, Kind kind) {
  if (launch::path_present(expected_profile(id))) return true;
  return succeeds("not found means this attempt wrote no profile", [&] { find_installed_loader_profile(id, hint, kind); });
}

// The repository's SHA-1 of the installer: 40 hexadecimal digits or nothing runs.
std::string published_sha1(const std::string& installer_url, const fs::path& jar) {
  const std::string url = installer_url + ".sha1";
  const std::string body = util::http_get_bytes(url, kMaxChecksumBytes);
  std::string sha1(util::trim_unicode(body).substr(0, 40));
  if (sha1.size() != 40 || !util::all_ascii(sha1, util::is_ascii_hex_digit<char>))
    throw AppError::hash_mismatch(launch::path_text(jar) + " (keine gültige SHA-1-Prüfsumme unter " + url + ")");
  return sha1;
}

// The cached installer when it matches the published checksum, else a fresh verified copy.
void ensure_verified_installer(const std::string& url, const fs::path& jar) {
  const std::string expected = published_sha1(url, jar);
  if (launch::path_present(jar)) {
    const std::string have = value_or_fallback<std::string>("an unreadable copy is replaced like a wrong one", "",
                                                            [&] { return util::file_sha1_hex(jar); });
    if (util::equal_ignoring_ascii_case(have, expected)) return;
  }
  // Streamed to a part file beside the cache and moved there only once its checksum matches.
  util::download_file_streaming(url, jar, std::make_pair(std::string("sha1"), expected));
}

void write_stub(const fs::path& root) {
  const base::OwnedFile stub([root] { return root / "launcher_profiles.json"; });
  std::lock_guard lk(stub.lock());
  // The installer refuses a folder without it; one that is there is the user's and stays.
  if (launch::path_present(stub.path())) return;
  stub.write(kStub);
}

}  // namespace

std::atomic<bool>& installer_stop_flag() {
  static std::atomic<bool> flag{false};
  return flag;
}

namespace {
// Installers running now, for stop_installers. Never destroyed: a run may still leave the list
// while the program exits.
platform::TrackedChildren& running_installers() {
  static auto* r = new platform::TrackedChildren;
  return *r;
}
}  // namespace

void stop_installers() {
  installer_stop_flag() = true;
  running_installers().end_all();
}

fs::path find_installed_loader_profile(const std::string& id, const std::string& hint, Kind kind) {
  auto missing = [&] { return AppError::not_found("Installiertes Loader-Profil " + id + " nicht gefunden"); };
  std::error_code ec;
  fs::directory_iterator it(base::versions_dir(), ec), end;
  if (ec) throw missing();
  // An entry that cannot be read ends the listing, as if nothing further were there.
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = util::utf8_lossy(launch::path_text(it->path().filename()));
    const bool accepted = name == id || (!hint.empty() && name.find(hint) != std::string::npos && names_kind(name, kind));
    if (!accepted) continue;
    fs::path leaf = it->path().filename();
    leaf += ".json";
    fs::path candidate = it->path() / leaf;
    if (launch::path_present(candidate)) return candidate;
  }
  throw missing();
}

std::string installer_log_entry(const std::string& flag, const platform::CapturedRun& run) {
  const std::string code = run.code ? std::to_string(*run.code) : "-1";
  return "[" + flag + "] exit=" + code + "\n" + util::utf8_lossy(run.out) + "\n" + util::utf8_lossy(run.err);
}

std::string installer_failure_text(const std::string& log) {
  return "Loader-Installer fehlgeschlagen. Ausgabe:\n" + first_chars(log, kShownChars);
}

void run_installer(const InstallerRun& r) {
  std::string log;
  for (const char* flag : {"--installClient", "--install-client"}) {
    platform::CaptureOptions o;
    o.cwd = r.root;
    o.limit = r.limit;
    o.keep_bytes = kKeptOutput;
    o.cancel = r.cancel;
    platform::CapturedRun run;
    try {
      run = running_installers().run_captured(r.java, {"-jar", launch::path_text(r.jar), flag, launch::path_text(r.root)}, o);
    } catch (const platform::SpawnError& e) {
      if (e.not_found()) throw AppError::java_not_found();
      throw AppError::io(std::string(e.what()));
    }
    // A stop may also have ended the run from outside before the time-out guard saw the flag.
    if (run.cancelled || (r.cancel && r.cancel->load())) throw AppError::other("Abgebrochen");
    if (run.timed_out)
      throw AppError::other(installer_failure_text("Zeitlimit überschritten: der Installer lief länger als " +
                                                   std::to_string(r.limit.count() / 60000) + " Minuten\n" +
                                                   installer_log_entry(flag, run)));
    const bool found = profile_present(r.id, r.loader_version, r.kind);
    if (!found || run.code != 0) log = installer_log_entry(flag, run);
    if (found) return;
  }
  throw AppError::other(installer_failure_text(log));
}

namespace {
// A "prepare" step of the loader's installation. Beside the German line it names the loader,
// its version and the step ("fetch": getting and checking the installer, "run": the installer
// at work), so a page says what is being installed in its own language. Keys in ascending
// order, like every launch progress payload.
void emit_loader_progress(base::EventSink& events, Kind kind, const std::string& version, base::LoaderStep step,
                          const std::string& detail) {
  base::LaunchProgress p;
  p.current = 0;
  p.detail = detail;
  p.loader = label(kind);
  p.loader_step = step;
  p.loader_version = version;
  p.stage = "prepare";
  p.total = 1;
  ignore_failure("progress is only shown; a page that cannot take it must not stop the installation",
                 [&] { base::emit<base::event::launch_progress>(events, p); });
}
}  // namespace

launch::VersionJson install_forge_loader(Kind kind, const std::string& mc, const std::string& loader_version,
                                         const std::string& java, base::EventSink& events, const std::atomic<bool>* cancel) {
  return install_forge_loader(kind, mc, loader_version, std::function<std::string()>([java] { return java; }), events, cancel);
}

launch::VersionJson install_forge_loader(Kind kind, const std::string& mc, const std::string& loader_version,
                                         const std::function<std::string()>& java, base::EventSink& events,
                                         const std::atomic<bool>* cancel) {
  const std::string version = choose_version(kind, mc, loader_version);
  const std::string id = profile_id(kind, mc, version);
  const std::string url = installer_url(kind, mc, version);

  if (!launch::path_present(expected_profile(id))) {
    emit_loader_progress(events, kind, version, base::LoaderStep::Fetch,
                         std::string(label(kind)) + " " + version + " wird installiert (offizieller Installer) …");
    const fs::path root = base::app_root();
    if (auto ec = platform::make_directories(root)) throw AppError::io(ec);
    // Held across the run: a second launch into this data folder waits here and then finds
    // the profile the first one installed.
    std::optional<platform::FileLock> lock;
    try {
      lock.emplace(root / ".loader-install.lock");
    } catch (const std::system_error& e) {
      throw AppError::io(e.code());
    }
    if (!launch::path_present(expected_profile(id))) {
      write_stub(root);
      const fs::path jar = base::meta_cache_dir() / (id + "-installer.jar");
      ensure_verified_installer(url, jar);
      emit_loader_progress(events, kind, version, base::LoaderStep::Run,
                           "Loader-Installer wird ausgeführt (kann einen Moment dauern) …");
      InstallerRun run;
      run.java = java();
      run.jar = jar;
      run.root = root;
      run.id = id;
      run.loader_version = version;
      run.kind = kind;
      run.cancel = cancel ? cancel : &installer_stop_flag();
      run_installer(run);
    }
  }

  fs::path path = expected_profile(id);
  if (!launch::path_present(path)) path = find_installed_loader_profile(id, version, kind);
  launch::VersionJson profile = launch::parse_document(launch::read_file_or_throw(path));
  const std::string* inherits = find_text(profile, "inheritsFrom");
  const std::string parent_id = inherits ? *inherits : mc;
  return fabric::merge_version_json(launch::fetch_version_json(parent_id), std::move(profile));
}

}  // namespace quor::forge
