/*
 * Remembers what "-version" said about each Java executable, in java-checks.json in the meta cache
 * folder, keyed by the resolved file's path, size and modification time, so an unchanged Java is
 * not started again on every launch. checked_java_version resolves the program and looks up its
 * identity; it probes only on a miss, then stores the answer, replacing any entry for the same
 * path.
 */
#include "launch/java_check.h"

#include <chrono>
#include <vector>

#include "base/failure.h"
#include "base/json_store.h"
#include "base/paths.h"
#include "base/record.h"
#include "launch/common.h"
#include "platform/process.h"

namespace quor::launch {
namespace fs = std::filesystem;

struct JavaCheck {
  std::string path;  // resolved
  uint64_t size = 0;
  uint64_t modified = 0;  // nanoseconds since 1970
  bool usable = false;
  uint32_t major = 0;
};

}  // namespace quor::launch

// path, size and modified are required fields; usable and major are plain fields, with the
// defaults of JavaCheck{}.
template <>
struct quor::Record<quor::launch::JavaCheck> {
  using M = quor::launch::JavaCheck;
  static constexpr std::string_view name = "struct JavaCheck";
  static M defaults() { return M{}; }
  static constexpr auto fields = std::make_tuple(required_field("path", &M::path), required_field("size", &M::size),
                                                 required_field("modified", &M::modified), field("usable", &M::usable),
                                                 field("major", &M::major));
};

namespace quor::launch {

namespace {

// A handful of Java installs per machine; older entries give way.
constexpr size_t kKeptChecks = 16;

const base::JsonStore<std::vector<JavaCheck>>& checks_store() {
  // Only remembered probes: an unreadable file costs another probe and is written anew.
  static const auto store = base::record_list_store<JavaCheck>([] { return base::meta_cache_dir() / "java-checks.json"; },
                                                               base::WhenUnreadable::StartAfresh);
  return store;
}

// The identity of the file as the check remembers it.
std::optional<JavaCheck> identity(const fs::path& file) {
  std::error_code ec;
  JavaCheck c;
  c.size = fs::file_size(file, ec);
  if (ec) return std::nullopt;
  auto t = fs::last_write_time(file, ec);
  if (ec) return std::nullopt;
  c.path = path_text(file);
  // file_clock is turned into system time first, so modified counts from 1970 as the field says.
  auto since_1970 = std::chrono::file_clock::to_sys(t).time_since_epoch();
  c.modified = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since_1970).count());
  return c;
}

}  // namespace

JavaVersion checked_java_version(const std::string& java) {
  auto file = platform::resolve_program(java);
  auto id = file ? identity(*file) : std::nullopt;
  // A program that cannot be resolved or measured is probed every time and never remembered.
  if (!id) return probe_java_version(java);
  for (const auto& c : checks_store().load())
    if (c.path == id->path && c.size == id->size && c.modified == id->modified) return {c.usable, c.major};

  auto probed = try_probe_java_version(java);
  // A Java that could not be started or timed out is not stored, so the next call probes it again.
  if (!probed) return {};
  id->usable = probed->usable;
  id->major = probed->major;
  ignore_failure("an unwritable cache only costs the next launch another probe", [&] {
    checks_store().update([&](std::vector<JavaCheck>& list) {
      std::erase_if(list, [&](const JavaCheck& c) { return c.path == id->path; });
      list.push_back(*id);
      // Only the newest 16 are kept: with 17 entries, the first and oldest is dropped.
      if (list.size() > kKeptChecks) list.erase(list.begin(), list.end() - kKeptChecks);
    });
  });
  return *probed;
}

}  // namespace quor::launch
