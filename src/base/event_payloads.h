#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/record.h"

// The records the core's events carry (base/events.def), each with its field list: the list
// is the order of the keys the page receives.
namespace quor::base {

// The two steps of a loader installer: getting and checking it, and running it.
enum class LoaderStep { Fetch, Run };

// "launch://progress": keys in ascending order, as the progress view has always had them.
struct LaunchProgress {
  uint64_t current = 0;
  std::string detail;
  // While a Forge or NeoForge installer is fetched or runs: which loader, the step and the
  // loader's version.
  std::optional<std::string> loader;
  std::optional<LoaderStep> loader_step;
  std::optional<std::string> loader_version;
  // The profile the launch belongs to.
  std::optional<std::string> profile_id;
  std::string stage;
  uint64_t total = 0;
};

enum class OutputStream { Stdout, Stderr };

// "minecraft://log".
struct GameLogLine {
  std::string line;
  uint32_t pid = 0;  // the game's process id, as the launch answered it; 0 before it started
  OutputStream stream = OutputStream::Stdout;
};

// "minecraft://exit".
struct GameExit {
  std::optional<int64_t> code;  // none when it was killed
  uint32_t pid = 0;
  uint64_t seconds = 0;  // how long it ran, in whole seconds
  bool stopped = false;  // the player stopped it through the launcher
};

// "import://progress".
struct ImportProgress {
  uint64_t current = 0;
  std::string detail;
  uint64_t total = 0;
};

// "export://windows-names": the pack written and its entries that Windows could not restore.
struct ExportWindowsNames {
  std::string dest;
  std::vector<std::string> entries;
};

enum class SyncStage { Fetch, Hash, Download, Done };

// "modsync://progress".
struct SyncProgress {
  SyncStage stage = SyncStage::Fetch;
  uint64_t current = 0;
  uint64_t total = 0;
  std::string detail;
};

}  // namespace quor::base

template <>
struct quor::TextChoices<quor::base::LoaderStep> {
  static constexpr std::array<std::string_view, 2> names = {"fetch", "run"};
};
template <>
struct quor::TextChoices<quor::base::OutputStream> {
  static constexpr std::array<std::string_view, 2> names = {"stdout", "stderr"};
};
template <>
struct quor::TextChoices<quor::base::SyncStage> {
  static constexpr std::array<std::string_view, 4> names = {"fetch", "hash", "download", "done"};
};

template <>
struct quor::Record<quor::base::LaunchProgress> {
  using T = base::LaunchProgress;
  static constexpr std::string_view name = "struct LaunchProgress";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(required_field("current", &T::current),
                                                 required_field("detail", &T::detail), field_if_set("loader", &T::loader),
                                                 field_if_set("loader_step", &T::loader_step),
                                                 field_if_set("loader_version", &T::loader_version),
                                                 field_if_set("profile_id", &T::profile_id),
                                                 required_field("stage", &T::stage), required_field("total", &T::total));
};
template <>
struct quor::Record<quor::base::GameLogLine> {
  using T = base::GameLogLine;
  static constexpr std::string_view name = "struct GameLogLine";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(required_field("line", &T::line), required_field("pid", &T::pid),
                                                 required_field("stream", &T::stream));
};
template <>
struct quor::Record<quor::base::GameExit> {
  using T = base::GameExit;
  static constexpr std::string_view name = "struct GameExit";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(required_field("code", &T::code), required_field("pid", &T::pid),
                                                 required_field("seconds", &T::seconds),
                                                 required_field("stopped", &T::stopped));
};
template <>
struct quor::Record<quor::base::ImportProgress> {
  using T = base::ImportProgress;
  static constexpr std::string_view name = "struct ImportProgress";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(required_field("current", &T::current),
                                                 required_field("detail", &T::detail), required_field("total", &T::total));
};
template <>
struct quor::Record<quor::base::ExportWindowsNames> {
  using T = base::ExportWindowsNames;
  static constexpr std::string_view name = "struct ExportWindowsNames";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(required_field("dest", &T::dest), required_field("entries", &T::entries));
};
template <>
struct quor::Record<quor::base::SyncProgress> {
  using T = base::SyncProgress;
  static constexpr std::string_view name = "struct SyncProgress";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(required_field("stage", &T::stage), required_field("current", &T::current),
                                                 required_field("total", &T::total), required_field("detail", &T::detail));
};
