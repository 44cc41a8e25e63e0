#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/profiles.h"
#include "mods/scan.h"

// What the last listing of a mods folder read from each jar, so that a jar that has not
// changed is neither opened nor hashed again: a second listing of a folder of hundreds of mods
// costs about as much as reading the folder. A jar counts as unchanged while its name, size and
// modification time are those remembered. Only a cache: a missing, damaged or unreadable file
// means every jar is read again.
namespace quor::mods {

// A jar as the folder lists it: what decides whether the remembered reading still holds.
struct JarStamp {
  std::string filename;
  uint64_t size = 0;
  int64_t modified = 0;  // nanoseconds since 1970
};

struct CachedJar {
  JarStamp stamp;
  InstalledMod mod;   // as scan_jar read it, before any look-up
  bool whole = true;  // everything read and hashed; not kept in the file (only whole ones are)
};

struct ScanCache {
  std::string folder;                         // the mods folder it belongs to (another folder's file is not used)
  app::Loader loader = app::Loader::Vanilla;  // the metadata order the jars were read in
  std::vector<CachedJar> jars;
};

// The remembered readings of `dir`'s jars, by file name; empty when there are none for this
// folder and loader.
std::map<std::string, CachedJar> load_scan_cache(const std::filesystem::path& dir, app::Loader loader);

// False for a jar changed within the last two seconds, which is not remembered: a change that
// quick may leave its modification time as it was (file systems keep it to a few milliseconds
// or coarser), and a later change of the same size would then pass for the remembered one.
bool settled(const JarStamp& stamp);

// Whether `jar` may be remembered: read whole (a file that could not be opened, read or hashed
// this time may be readable next time, and would otherwise stay listed unread while it does
// not change) and settled.
bool remembers(const CachedJar& jar);

// Remembers the ones of `jars` that may be remembered for `dir`. A failure to write is passed over (the next
// listing reads the jars again).
void save_scan_cache(const std::filesystem::path& dir, app::Loader loader, const std::vector<CachedJar>& jars);

}  // namespace quor::mods
