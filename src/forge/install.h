#pragma once
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "base/events.h"
#include "forge/maven.h"
#include "launch/versions.h"
#include "platform/process.h"

// Forge and NeoForge: the official installer writes the loader's profile into the data
// folder once; every launch merges that profile onto its vanilla parent.
namespace quor::forge {

// The path of an installed profile for `id`: <versions>/<id>/<id>.json, or else a folder
// whose name contains `hint` (the loader version) and names the same loader kind (NeoForge
// folders begin with "neoforge", Forge folders contain "forge" and do not). A profile of
// another loader or version is never taken. NotFound "Installiertes Loader-Profil X nicht
// gefunden".
std::filesystem::path find_installed_loader_profile(const std::string& id, const std::string& hint, Kind kind);

// The failure text's log: after each failed attempt exactly that attempt's entry,
// "[FLAG] exit=CODE\n" + standard output + "\n" + standard error (UTF-8, ill-formed bytes
// replaced).
std::string installer_log_entry(const std::string& flag, const platform::CapturedRun& run);
// "Loader-Installer fehlgeschlagen. Ausgabe:\n" and the first 1600 characters of the log.
std::string installer_failure_text(const std::string& log);

struct InstallerRun {
  std::string java;
  std::filesystem::path jar;
  std::filesystem::path root;
  std::string id;
  std::string loader_version;
  Kind kind = Kind::Forge;
  // An installer still running after this is ended with its whole process tree.
  std::chrono::milliseconds limit = std::chrono::minutes(30);
  const std::atomic<bool>* cancel = nullptr;
};

// Runs the installer with "--installClient", then, unless that wrote the profile, with
// "--install-client". Success when a profile was found, whatever the exit code.
void run_installer(const InstallerRun& r);

// The profile's loader version (or the newest for `mc`) installed when it is not yet and
// merged onto its parent. Emits "launch://progress" "prepare" texts while it installs. The
// installer is stopped by `cancel`, or by stop_installers when none is given.
launch::VersionJson install_forge_loader(Kind kind, const std::string& mc, const std::string& loader_version,
                                         const std::string& java, base::EventSink& events,
                                         const std::atomic<bool>* cancel = nullptr);
// The same, asking for the Java executable only when the installer has to run (an installed
// loader needs none).
launch::VersionJson install_forge_loader(Kind kind, const std::string& mc, const std::string& loader_version,
                                         const std::function<std::string()>& java, base::EventSink& events,
                                         const std::atomic<bool>* cancel = nullptr);

// Set once the launcher is asked to stop: installers still running are ended.
std::atomic<bool>& installer_stop_flag();
// Asks every running installer to stop and ends its process tree at once (the module's
// shutdown hook: the program's exit does not wait for the runs to notice the flag).
void stop_installers();

}  // namespace quor::forge
