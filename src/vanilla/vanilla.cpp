#include "vanilla/vanilla.h"

#include <array>
#include <system_error>

#include "base/error.h"
#include "base/fileio.h"
#include "app/profiles.h"
#include "platform/files.h"

namespace quor::vanilla {
namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 6> kPlayerFiles = {
    "servers.dat",         "servers.essential.dat",     "hotbar.nbt",
    "sodium-options.json", "sodium-extra-options.json", "commandhistory.txt",
};

bool exists_no_follow(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Copies `from` to the absent name `to` without ever replacing what is there: the bytes
// go to a hidden temporary file first and are then linked in under the final name, which
// fails when something has appeared there meanwhile (a launch copying the same file). So
// an interrupted copy never leaves half a file that later imports would keep forever.
// False when the name was taken meanwhile: that file stays and nothing was copied.
bool copy_file_new(const fs::path& from, const fs::path& to) {
  fs::path name = ".";
  name += to.filename();
  name += ".quor-" + app::new_uuid_v4().substr(0, 8) + ".tmp";
  fs::path tmp = to.parent_path() / name;
  std::error_code ec;
  fs::copy_file(from, tmp, fs::copy_options::none);  // throws filesystem_error
  fs::create_hard_link(tmp, to, ec);
  bool taken = ec == std::errc::file_exists;
  if (ec && !taken) {
    if (exists_no_follow(to)) {
      taken = true;
    } else {
      // A file system without hard links: fall back to a rename of the finished copy.
      ec.clear();
      fs::rename(tmp, to, ec);
    }
  }
  std::error_code ignored;
  fs::remove(tmp, ignored);
  if (taken) return false;
  if (ec) throw fs::filesystem_error("copy", from, to, ec);
  return true;
}

// `inner` is `outer` or lies below it (both canonical).
bool within(const fs::path& inner, const fs::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i)
    if (i == inner.end() || *i != *o) return false;
  return true;
}

struct CopyWalk {
  std::vector<fs::path> sources;  // canonical folders being copied, outermost first
  std::vector<fs::path> targets;  // canonical folders being written into

  // A folder reached through a link is followed, unless it holds a folder that is being
  // copied (a link back up the tree would lead into itself again and again) or one that
  // is being written (the copy would keep feeding on its own output).
  bool loops(const fs::path& dir) const {
    for (auto& s : sources)
      if (within(s, dir)) return true;
    for (auto& t : targets)
      if (within(t, dir)) return true;
    return false;
  }

  uint64_t copy(const fs::path& source, const fs::path& target) {
    fs::create_directories(target);
    sources.push_back(fs::canonical(source));
    targets.push_back(fs::canonical(target));
    uint64_t count = 0;
    for (fs::directory_iterator it(source), end; it != end; ++it) {
      const fs::path& from = it->path();
      fs::path to = target / from.filename();
      std::error_code ec;
      auto st = fs::status(from, ec);  // follows links; a dangling one reads as not found
      if (ec && st.type() != fs::file_type::not_found) throw fs::filesystem_error("status", from, ec);
      if (fs::is_directory(st)) {
        auto real = fs::canonical(from);
        if (loops(real)) continue;
        count += copy(from, to);
      } else if (fs::is_regular_file(st)) {
        if (exists_no_follow(to)) continue;
        if (copy_file_new(from, to)) ++count;
      }
      // Dangling links, pipes, sockets and devices are no world data; reading a pipe
      // would block the copy forever.
    }
    sources.pop_back();
    targets.pop_back();
    return count;
  }
};

}  // namespace

std::optional<fs::path> vanilla_minecraft_dir() { return platform::standard_game_dir(); }

bool is_player_file_name(std::string_view name) {
  for (auto f : kPlayerFiles)
    if (name == f) return true;
  return name.starts_with("options") && name.ends_with(".txt");
}

std::vector<std::string> copy_player_files(const fs::path& instance) {
  std::vector<std::string> copied;
  auto game = vanilla_minecraft_dir();
  std::error_code ec;
  if (!game || !fs::is_directory(*game, ec)) return copied;
  fs::create_directories(instance, ec);

  fs::directory_iterator it(*game, ec), end;
  if (ec) return copied;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    // UTF-8 on every system: a narrow conversion of another entry's name could fail.
    std::string name = base::path_utf8(it->path().filename());
    if (!is_player_file_name(name)) continue;
    std::error_code sec;
    if (!fs::is_regular_file(it->path(), sec)) continue;
    fs::path to = instance / it->path().filename();
    if (exists_no_follow(to)) continue;
    try {
      if (copy_file_new(it->path(), to)) copied.push_back(std::move(name));
    } catch (const std::exception&) {
      // A file that cannot be copied is left out of the list; the launch must not stop.
    }
  }
  return copied;
}

uint64_t copy_dir_recursive(const fs::path& source, const fs::path& target) {
  try {
    CopyWalk walk;
    return walk.copy(source, target);
  } catch (const AppError&) {
    throw;
  } catch (const std::exception& e) {
    throw AppError::io(e);
  }
}

std::vector<std::string> import_vanilla(const std::string& profile_id, bool include_worlds) {
  fs::path instance = app::instance_dir(profile_id);
  std::vector<std::string> lines = copy_player_files(instance);
  auto game = vanilla_minecraft_dir();
  if (!include_worlds || !game) return lines;
  for (const char* folder : {"saves", "resourcepacks"}) {
    std::error_code ec;
    if (!fs::is_directory(*game / folder, ec)) continue;
    uint64_t n = copy_dir_recursive(*game / folder, instance / folder);
    if (n > 0) lines.push_back(std::string(folder) + " (" + std::to_string(n) + " Dateien)");
  }
  return lines;
}

void open_instance_folder(const std::string& profile_id) {
  fs::path dir = app::instance_dir(profile_id);
  std::error_code ec;
  fs::create_directories(dir, ec);
  platform::open_in_file_manager(dir);
}

}  // namespace quor::vanilla
