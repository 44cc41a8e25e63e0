#include "vanilla/vanilla.h"

#include <array>
#include <system_error>
#include <vector>

#include "app/profiles.h"
#include "base/error.h"
#include "base/fileio.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/temp_file.h"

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
// go to a temporary file first, which is then renamed to the final name only where nothing
// is (a launch copying the same file meanwhile). So an interrupted copy never leaves half a
// file that later imports would keep forever. False when the name was taken meanwhile: that
// file stays and nothing was copied. Throws filesystem_error.
bool copy_file_new(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  platform::TempFile tmp = platform::TempFile::create(to, "", ec);
  if (ec) throw fs::filesystem_error("copy", from, to, ec);
  platform::File in = platform::File::open_regular(from, ec);
  std::vector<char> buf(1 << 18);
  while (!ec) {
    const size_t n = in.read(buf.data(), buf.size(), ec);
    if (ec || n == 0) break;
    ec = tmp.file().write(buf.data(), n);
  }
  if (!ec) ec = tmp.keep_new(to);  // the temporary file goes with `tmp` on every failure
  if (ec == std::errc::file_exists) return false;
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
    if (auto ec = platform::make_directories(target)) throw fs::filesystem_error("create_directories", target, ec);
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
  // A folder that cannot be made fails each copy below, with its reason.
  platform::make_directories(instance);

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

GameDirLookup look_for_game_dir() {
  GameDirLookup out;
  auto game = vanilla_minecraft_dir();
  if (!game) return out;
  out.path = base::path_utf8(*game);
  std::error_code ec;
  out.found = fs::is_directory(*game, ec);
  return out;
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
  // A folder that cannot be made shows as the file manager's own complaint.
  platform::make_directories(dir);
  platform::open_in_file_manager(dir);
}

}  // namespace quor::vanilla
