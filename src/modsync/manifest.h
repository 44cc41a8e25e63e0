#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/record.h"

// The document a game server publishes to say which game version, loader and files its
// players need. Read strictly: any broken rule makes the whole document unreadable.
namespace quor::modsync {

struct LoaderSpec {
  std::string type;
  std::string version;
};

struct ManifestHashes {
  std::optional<std::string> sha1;
  std::optional<std::string> sha256;
  std::optional<std::string> sha512;
};

struct ManifestEnv {
  std::optional<std::string> client;
  std::optional<std::string> server;
};

struct ManifestFile {
  std::string path;
  std::optional<ManifestHashes> hashes;
  uint64_t file_size = 0;
  std::optional<ManifestEnv> env;
  bool managed = true;
  std::vector<std::string> downloads;
};

struct SimpleMod {
  std::string name;
  std::string filename;
  std::string sha256;
  std::string url;
  std::optional<std::string> modrinth_id;
};

struct ServerManifest {
  uint32_t manifest_version = 1;
  std::string server_name;
  std::string server_address;
  std::string pack_version;
  std::string minecraft;
  LoaderSpec loader;
  uint32_t recommended_ram = 0;
  std::vector<ManifestFile> files;
  std::vector<SimpleMod> mods;
};

// Reads the document; JsonError with the reader's text when any rule is broken. The key
// "minecraft_version" is another name for "minecraft"; giving both is a duplicate key. The
// game version and a non-empty loader version must be plain version names.
ServerManifest read_manifest(std::string_view text);
// Every key in field order; absent optional values as null; the version under "minecraft".
Json write_manifest(const ServerManifest& m);

// `files` when not empty, else one entry per short-form mod.
std::vector<ManifestFile> entries_to_sync(const ServerManifest& m);

// False only when the entry's env.client is exactly "unsupported".
bool wanted_on_client(const ManifestFile& f);

// A game or loader version that will become part of a path later: letters, digits and
// ". - _ +" and blanks, not starting with a dot, at most 64 bytes. Empty is not a token.
bool is_plain_version_token(std::string_view v);

}  // namespace quor::modsync

template <>
struct quor::Record<quor::modsync::LoaderSpec> {
  using M = quor::modsync::LoaderSpec;
  static constexpr std::string_view name = "struct LoaderSpec";
  static M defaults() { return M{}; }
  static constexpr auto fields = std::make_tuple(required_field("type", &M::type), field("version", &M::version));
};

template <>
struct quor::Record<quor::modsync::ManifestHashes> {
  using M = quor::modsync::ManifestHashes;
  static constexpr std::string_view name = "struct ManifestHashes";
  static M defaults() { return M{}; }
  static constexpr auto fields = std::make_tuple(field("sha1", &M::sha1), field("sha256", &M::sha256),
                                                 field("sha512", &M::sha512));
};

template <>
struct quor::Record<quor::modsync::ManifestEnv> {
  using M = quor::modsync::ManifestEnv;
  static constexpr std::string_view name = "struct ManifestEnv";
  static M defaults() { return M{}; }
  static constexpr auto fields = std::make_tuple(field("client", &M::client), field("server", &M::server));
};

template <>
struct quor::Record<quor::modsync::ManifestFile> {
  using M = quor::modsync::ManifestFile;
  static constexpr std::string_view name = "struct ManifestFile";
  static M defaults() { return M{}; }
  static constexpr auto fields = std::make_tuple(required_field("path", &M::path), field("hashes", &M::hashes),
                                                 field("file_size", &M::file_size), field("env", &M::env),
                                                 field("managed", &M::managed), field("downloads", &M::downloads));
};

template <>
struct quor::Record<quor::modsync::SimpleMod> {
  using M = quor::modsync::SimpleMod;
  static constexpr std::string_view name = "struct SimpleMod";
  static M defaults() { return M{}; }
  static constexpr auto fields = std::make_tuple(required_field("name", &M::name), required_field("filename", &M::filename),
                                                 field("sha256", &M::sha256), field("url", &M::url),
                                                 field("modrinth_id", &M::modrinth_id));
};

template <>
struct quor::Record<quor::modsync::ServerManifest> {
  using M = quor::modsync::ServerManifest;
  static constexpr std::string_view name = "struct ServerManifest";
  static M defaults() { return M{}; }
  static constexpr auto fields = std::make_tuple(
      field("manifest_version", &M::manifest_version), field("server_name", &M::server_name),
      field("server_address", &M::server_address), field("pack_version", &M::pack_version),
      required_field("minecraft", &M::minecraft), required_field("loader", &M::loader),
      field("recommended_ram", &M::recommended_ram), field("files", &M::files), field("mods", &M::mods));
};
