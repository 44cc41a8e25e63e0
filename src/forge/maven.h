#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/profiles.h"

// Where Forge and NeoForge publish their versions and installers, and which version a
// profile gets.
namespace quor::forge {

enum class Kind { Forge, NeoForge };

// Forge or NeoForge for those loaders; Other "Kein Forge-Loader" for any other.
Kind kind_of(app::Loader loader);
const char* label(Kind kind);  // "Forge", "NeoForge"

// Every <version> text of a maven-metadata.xml in document order, white space trimmed. The
// document is read as text (UTF-8, ill-formed bytes replaced): cut at each "<version>", the
// text up to the next "</version>" taken, a piece without one skipped.
std::vector<std::string> parse_maven_versions(std::string_view document);

// The newest Forge build for `mc` in document order ("1.21.1-52.0.40" -> "52.0.40").
std::optional<std::string> pick_forge_version(const std::string& mc, const std::vector<std::string>& versions);
// The last stable NeoForge build whose version starts "<minor>.<patch>." of `mc` (1.21.1 ->
// "21.1.", 1.21 -> "21.0."), or the last such build at all when none is stable.
std::optional<std::string> pick_neoforge_version(const std::string& mc, const std::vector<std::string>& versions);

// The game versions a repository's version list serves, in first-seen order, each once:
// what the version choice above can pick a build for. Forge "1.21.1-52.0.40" serves 1.21.1;
// NeoForge "21.1.77" serves 1.21.1 and "21.0.3" serves 1.21.
std::vector<std::string> game_versions(Kind kind, const std::vector<std::string>& versions);

// A repository's maven-metadata.xml is a few hundred kilobytes; a server that sends more is
// cut off with the client's "response body too large" text instead of filling memory.
inline constexpr uint64_t kMaxMetadataBytes = 16u << 20;
// A published installer checksum: 40 hex digits and perhaps the file's name.
inline constexpr uint64_t kMaxChecksumBytes = 64u << 10;

std::string metadata_url(Kind kind);
std::string installer_url(Kind kind, const std::string& mc, const std::string& loader_version);
// The name the installer gives the profile it writes: 1.21.1-forge-52.0.40, neoforge-21.1.77.
std::string profile_id(Kind kind, const std::string& mc, const std::string& loader_version);

// The profile's loader version, or else the newest one the repository lists for `mc`
// (NotFound "Keine Forge-Version für Minecraft X" / "Keine NeoForge-Version ..."). Every
// version text is checked as a plain token before it is used.
std::string choose_version(Kind kind, const std::string& mc, const std::string& loader_version);

// game_versions of the repository's metadata document (Http on a failed request).
std::vector<std::string> list_game_versions(Kind kind);

}  // namespace quor::forge
