/*
 * Builds mod jar fixtures at test time: Fabric and Forge metadata text, zipped by jar and written
 * into a folder by put.
 */
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "kit/temp_home.h"
#include "kit/zipfix.h"

// Mod jar fixtures, built at test time.
namespace quor::mods::testjars {

inline std::string fabric_json(const std::string& id, const std::string& name, const std::string& extra = "") {
  // extra is inserted just before the closing brace, so it must begin with a comma, as in
  // R"(,"x":1)".
  return R"({"schemaVersion":1,"id":")" + id + R"(","name":")" + name + R"(","version":"1.0")" + extra + "}";
}

inline std::string forge_toml(const std::string& id, const std::string& name) {
  return "[[mods]] #mandatory\nmodId=\"" + id + "\" #mandatory\nversion=\"2.0\"\ndisplayName=\"" + name + "\" #mandatory\n";
}

inline std::string jar(const std::vector<testkit::FixEntry>& entries) { return testkit::make_zip(entries); }

inline void put(const std::filesystem::path& dir, const std::string& name, const std::string& bytes) {
  // Parent folders are created first, so fixtures can go into a mods folder that does not exist
  // yet.
  std::filesystem::create_directories(dir);
  testkit::spit(dir / name, bytes);
}

}  // namespace quor::mods::testjars
