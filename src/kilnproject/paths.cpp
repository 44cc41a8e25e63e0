#include "kilnproject/paths.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "base/error.h"
#include "base/fileio.h"
#include "base/paths.h"
#include "base/safe_name.h"
#include "platform/files.h"
#include "util/file_names.h"

namespace quor::kilnproject {

namespace fs = std::filesystem;

namespace {

std::mutex g_mu;
std::vector<fs::path> g_chosen;

// The place the path leads to as the file system resolves it (links, "..", and on Windows
// short names, letter case, trailing dots and blanks): text that merely looks different
// never passes for another place.
fs::path resolved(const fs::path& p) { return platform::resolved_path(p); }

// The first name below `root` (whose depth is given) that no file system may hold and that
// is not already there: a project folder an older build made ("My:Mod") stays the
// studio's to load and save into, but no new name is made that Windows could not hold.
std::optional<std::string> refused_name(const fs::path& target, const fs::path& root) {
  auto depth = std::ranges::count_if(root, [](const fs::path& part) { return !part.empty(); });
  fs::path at;
  for (const auto& part : target) {
    at /= part;
    if (depth > 0) {
      --depth;
      continue;
    }
    const std::string name = base::path_utf8(part);
    if (name.empty() || base::is_safe_file_name(name)) continue;
    std::error_code ec;
    if (!base::is_reachable_file_name(name) || !platform::entry_kind(at, ec)) return name;
  }
  return std::nullopt;
}

std::string say(Lang lang, const char* de, const char* en, const std::string& path) {
  return std::string(lang == Lang::German ? de : en) + ": " + path;
}

}  // namespace

fs::path studio_data_dir() { return base::app_root() / "kilnworks"; }

fs::path studio_run_dir() { return base::app_root() / "Kilnworks"; }

void allow_chosen_folder(const fs::path& folder) {
  fs::path r = resolved(folder);
  std::lock_guard lk(g_mu);
  g_chosen.push_back(r);
}

void forget_chosen_folders() {
  std::lock_guard lk(g_mu);
  g_chosen.clear();
}

std::optional<std::string> path_refusal(const std::string& path, Lang lang) {
  // "\\?\C:\..." is the same place as "C:\..." and gets the same answer.
  const fs::path p = studio_path(path);
  if (path.empty() || !platform::is_full_path(p))
    return say(lang, "Relativer Pfad nicht erlaubt", "relative path not allowed", path);
  for (const auto& part : p)
    if (part == "..") return say(lang, "\"..\" im Pfad nicht erlaubt", "\"..\" not allowed in a path", path);
  fs::path target = resolved(p);
  std::vector<fs::path> roots{resolved(studio_data_dir()), resolved(studio_run_dir())};
  {
    std::lock_guard lk(g_mu);
    roots.insert(roots.end(), g_chosen.begin(), g_chosen.end());
  }
  for (const auto& root : roots) {
    if (!util::path_inside(target, root)) continue;
    // Every name the command may create below the folder is one Windows can hold.
    if (auto bad = refused_name(target, root))
      return say(lang, ("Ungültiger Dateiname \"" + *bad + "\" im Pfad").c_str(),
                 ("file name \"" + *bad + "\" not allowed in a path").c_str(), path);
    return std::nullopt;
  }
  return say(lang, "Pfad liegt außerhalb der gewählten Projektordner", "path lies outside the chosen project folders", path);
}

fs::path studio_path(const std::string& path) { return platform::plain_path(base::utf8_path(path)); }

fs::path require_studio_path(const std::string& path, Lang lang, const std::string& prefix) {
  if (auto why = path_refusal(path, lang)) throw AppError::other(prefix + *why);
  return studio_path(path);
}

}  // namespace quor::kilnproject
