#pragma once
#include <compare>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/record.h"

namespace quor::updater {

// The document the maker's download endpoint publishes for the newest version.
struct RemoteManifest {
  std::string version;
  std::string url;
  std::optional<std::string> notes;
  std::optional<std::string> sha256;
};

struct Version {
  uint64_t major = 0, minor = 0, patch = 0;
  // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 misreads the 0 a defaulted <=> compares with
  auto operator<=>(const Version&) const = default;
};

// Lenient on purpose: "v0.6.0", "1.2" and "1.0.0-beta" all read; what cannot be read counts 0.
Version parse_version(std::string_view text);
bool is_newer(const Version& a, const Version& b);

// The launcher's own version.
const char* current_version();
std::string manifest_url();

// Reads the manifest strictly (required keys, types, no key twice). Throws AppError(Json).
RemoteManifest parse_remote_manifest(std::string_view body);
// Throws AppError(Http) or AppError(Json).
RemoteManifest fetch_remote_manifest();

// What the page shows about an update: whether one is there, this build's version and the
// offered one, and the offer's notes ("" when it has none).
struct UpdateCheck {
  bool available = false;
  std::string current;
  std::string latest;
  std::string notes;
};
UpdateCheck check_update();

// The files of an update beside the executable `exe`.
std::filesystem::path new_exe_path(const std::filesystem::path& exe);
std::filesystem::path old_exe_path(const std::filesystem::path& exe);
std::filesystem::path update_script_path(const std::filesystem::path& exe);

// The text of the helper script that swaps the executables once the launcher has ended
// (CR LF line ends). The old executable is replaced only by a move that succeeded, so a
// failed swap leaves the old launcher in place. Plain ASCII: the two paths come from the
// variables platform::start_update_swap sets (platform::kUpdateExeVariable, ...).
std::string update_script_text();

// What install_update needs from the process it runs in; tests replace both so that the
// test binary is never replaced or ended.
struct InstallHooks {
  std::function<std::filesystem::path()> executable_path;  // throws on failure
  std::function<void()> exit_app;                          // ends the launcher with code 0
};

// Downloads, verifies and stores the new version, starts the swap and ends the launcher.
// Throws AppError; nothing is started and the running executable is untouched on failure.
void install_update(const InstallHooks& hooks);

// Removes what a finished update left beside `exe`. Reports nothing; takes at most ~3 s.
void cleanup_after_update(const std::filesystem::path& exe);
// The same for the running executable: what the start-up runs on a thread of its own.
void cleanup_update_leftovers();

}  // namespace quor::updater

template <>
struct quor::Record<quor::updater::UpdateCheck> {
  using U = quor::updater::UpdateCheck;
  static constexpr std::string_view name = "struct UpdateCheck";
  static U defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("available", &U::available), field("current", &U::current),
                                                 field("latest", &U::latest), field("notes", &U::notes));
};

template <>
struct quor::Record<quor::updater::RemoteManifest> {
  static constexpr std::string_view name = "struct RemoteManifest";
  static quor::updater::RemoteManifest defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(required_field("version", &quor::updater::RemoteManifest::version),
                                                 required_field("url", &quor::updater::RemoteManifest::url),
                                                 field("notes", &quor::updater::RemoteManifest::notes),
                                                 field("sha256", &quor::updater::RemoteManifest::sha256));
};
