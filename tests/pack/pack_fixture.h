#pragma once
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/events.h"
#include "base/json.h"
#include "kit/temp_home.h"
#include "kit/zipfix.h"

// What the pack tests share: an event recorder, a snapshot of a folder tree, and a zip
// builder that writes whatever sizes an entry claims (for bombs and liars).
namespace quor::pack::testing {

namespace fs = std::filesystem;

class RecordingSink : public base::EventSink {
 public:
  void emit(const std::string& name, const Json& payload) override {
    std::lock_guard lk(mu_);
    events_.emplace_back(name, to_compact(payload));
  }
  std::vector<std::pair<std::string, std::string>> events() const {
    std::lock_guard lk(mu_);
    return events_;
  }

 private:
  mutable std::mutex mu_;
  std::vector<std::pair<std::string, std::string>> events_;
};

// Relative path -> content ("<dir>" for folders, "<link>" for links) of everything below root.
inline std::map<std::string, std::string> tree(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const auto u8 = it->path().lexically_relative(root).generic_u8string();  // any name, on every system
    std::string rel(u8.begin(), u8.end());
    if (it->is_symlink())
      out[rel] = "<link>";
    else if (it->is_directory())
      out[rel] = "<dir>";
    else
      out[rel] = testkit::slurp(it->path());
  }
  return out;
}

inline std::vector<std::string> names(const std::map<std::string, std::string>& t) {
  std::vector<std::string> out;
  for (const auto& [k, v] : t) out.push_back(k);
  return out;
}

// One deflated file entry whose headers announce `claimed` bytes, whatever `data` holds.
struct CraftEntry {
  std::string name;
  std::string data;
  uint64_t claimed;
};

// A zip written byte by byte: sizes above 4 GiB go into Zip64 extra fields.
inline std::string craft_zip(const std::vector<CraftEntry>& entries) {
  std::string out, cd;
  auto put = [](std::string& s, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  for (const auto& e : entries) {
    std::string comp = testkit::raw_deflate(e.data);
    uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size()));
    bool z64 = e.claimed >= 0xffffffffull;
    std::string extra;
    if (z64) {
      put(extra, 1, 2);
      put(extra, 16, 2);
      put(extra, e.claimed, 8);
      put(extra, comp.size(), 8);
    }
    uint64_t offset = out.size();
    // What the local header and the central directory both say, from "version needed" on:
    // deflate, DOS date 1980-01-01, the CRC, the sizes (in Zip64 only the extra field's).
    auto common = [&](std::string& s) {
      for (uint64_t v : {uint64_t{z64 ? 45u : 20u}, uint64_t{0}, uint64_t{8}, uint64_t{0}, uint64_t{0x21}}) put(s, v, 2);
      put(s, crc, 4);
      put(s, z64 ? 0xffffffff : comp.size(), 4);
      put(s, z64 ? 0xffffffff : e.claimed, 4);
      put(s, e.name.size(), 2);
      put(s, extra.size(), 2);
    };
    put(out, 0x04034b50, 4);
    common(out);
    out += e.name + extra + comp;
    put(cd, 0x02014b50, 4);
    put(cd, 0x031e, 2);
    common(cd);
    put(cd, 0, 2);
    put(cd, 0, 2);
    put(cd, 0, 2);
    put(cd, 0100644u << 16, 4);
    put(cd, offset, 4);
    cd += e.name + extra;
  }
  uint64_t cd_offset = out.size();
  out += cd;
  put(out, 0x06054b50, 4);
  put(out, 0, 2);
  put(out, 0, 2);
  put(out, entries.size(), 2);
  put(out, entries.size(), 2);
  put(out, cd.size(), 4);
  put(out, cd_offset, 4);
  put(out, 0, 2);
  return out;
}

}  // namespace quor::pack::testing
