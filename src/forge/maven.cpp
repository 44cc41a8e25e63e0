/*
 * Maps a profile's loader to Forge or NeoForge and reads the version list of a maven-metadata
 * document. It picks a build for a game version and, in the other direction, derives the game
 * versions a list serves. It also builds installer URLs and profile ids. choose_version fetches
 * and parses the metadata only when the profile names no loader version, then picks with the
 * kind's rule. list_game_versions runs the same fetch and parse through game_versions.
 */
#include "forge/maven.h"

#include <algorithm>

#include "base/endpoints.h"
#include "base/error.h"
#include "fabric/merge.h"
#include "launch/common.h"
#include "util/http.h"
#include "util/text.h"

namespace quor::forge {

namespace {
const char* kForgeMaven = "https://maven.minecraftforge.net";
const char* kNeoForgeMaven = "https://maven.neoforged.net";
}  // namespace

Kind kind_of(app::Loader loader) {
  if (loader == app::Loader::Forge) return Kind::Forge;
  if (loader == app::Loader::NeoForge) return Kind::NeoForge;
  // Any loader other than these two throws, so callers never get a Kind for Fabric or Quilt.
  throw AppError::other("Kein Forge-Loader");
}

const char* label(Kind kind) { return kind == Kind::Forge ? "Forge" : "NeoForge"; }

std::vector<std::string> parse_maven_versions(std::string_view document) {
  const std::string text = util::utf8_lossy(document);
  const std::string_view open = "<version>", close = "</version>";
  std::vector<std::string> out;
  // Each piece runs from one "<version>" to the next, so a close tag is never paired across an
  // opening one. For example, "<version> 1.0 </version><version>2" gives only "1.0".
  size_t at = text.find(open);
  while (at != std::string::npos) {
    const size_t start = at + open.size();
    const size_t next = text.find(open, start);
    std::string_view piece = std::string_view(text).substr(start,
                                                           next == std::string::npos ? std::string::npos : next - start);
    if (auto end = piece.find(close); end != std::string_view::npos)
      out.emplace_back(util::trim_unicode(piece.substr(0, end)));
    at = next;
  }
  return out;
}

std::optional<std::string> pick_forge_version(const std::string& mc, const std::vector<std::string>& versions) {
  const std::string prefix = mc + "-";
  std::optional<std::string> last;
  for (const auto& v : versions)
    if (v.starts_with(prefix)) last = v.substr(prefix.size());
  return last;
}

std::optional<std::string> pick_neoforge_version(const std::string& mc, const std::vector<std::string>& versions) {
  auto pieces = util::split(mc, '.');
  // A missing piece counts as "0", and the first piece is ignored: "1.21" gives prefix "21.0." and
  // "1.21.1" gives "21.1.".
  auto piece = [&](size_t i) { return i < pieces.size() ? std::string(pieces[i]) : std::string("0"); };
  const std::string prefix = piece(1) + "." + piece(2) + ".";
  std::optional<std::string> last, last_stable;
  for (const auto& v : versions) {
    if (!v.starts_with(prefix)) continue;
    last = v;
    // A build with a dash, such as "21.1.0-beta", can only become last. Any stable match wins over
    // it.
    if (v.find('-') == std::string::npos) last_stable = v;
  }
  return last_stable ? last_stable : last;
}

namespace {
// The game version a NeoForge build belongs to: the inverse of the prefix the choice uses.
std::optional<std::string> neoforge_game_version(const std::string& build) {
  auto pieces = util::split(build, '.');
  // Needs at least three dot pieces with the first two all digits. "21.0.3" gives "1.21" because a
  // second piece of "0" is dropped; "21.1.77" gives "1.21.1".
  if (pieces.size() < 3 || pieces[0].empty() || pieces[1].empty()) return std::nullopt;
  for (auto p : {pieces[0], pieces[1]})
    if (p.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  std::string mc = "1." + std::string(pieces[0]);
  if (pieces[1] != "0") mc += "." + std::string(pieces[1]);
  return mc;
}
}  // namespace

std::vector<std::string> game_versions(Kind kind, const std::vector<std::string>& versions) {
  std::vector<std::string> out;
  for (const auto& v : versions) {
    std::optional<std::string> mc;
    if (kind == Kind::Forge) {
      // The game version is the text before the first dash. No dash, or a dash at position 0,
      // yields nothing.
      if (auto dash = v.find('-'); dash != std::string::npos && dash > 0) mc = v.substr(0, dash);
    } else {
      mc = neoforge_game_version(v);
    }
    // The linear search keeps first-seen order and one entry per game version.
    if (mc && std::find(out.begin(), out.end(), *mc) == out.end()) out.push_back(*mc);
  }
  return out;
}

std::string metadata_url(Kind kind) {
  if (kind == Kind::Forge)
    return base::endpoint_url("forge-maven", std::string(kForgeMaven) + "/net/minecraftforge/forge/maven-metadata.xml");
  return base::endpoint_url("neoforge-maven",
                            std::string(kNeoForgeMaven) + "/releases/net/neoforged/neoforge/maven-metadata.xml");
}

std::string installer_url(Kind kind, const std::string& mc, const std::string& loader_version) {
  // loader_version goes into both URLs. mc appears only in the Forge path, so only Forge checks
  // it.
  fabric::check_version_token(loader_version);
  if (kind == Kind::Forge) {
    fabric::check_version_token(mc);
    return base::endpoint_url("forge-maven", std::string(kForgeMaven) + "/net/minecraftforge/forge/" + mc + "-" +
                                                 loader_version + "/forge-" + mc + "-" + loader_version + "-installer.jar");
  }
  return base::endpoint_url("neoforge-maven", std::string(kNeoForgeMaven) + "/releases/net/neoforged/neoforge/" +
                                                  loader_version + "/neoforge-" + loader_version + "-installer.jar");
}

std::string profile_id(Kind kind, const std::string& mc, const std::string& loader_version) {
  fabric::check_version_token(loader_version);
  if (kind == Kind::Forge) {
    fabric::check_version_token(mc);
    return mc + "-forge-" + loader_version;
  }
  return "neoforge-" + loader_version;
}

std::string choose_version(Kind kind, const std::string& mc, const std::string& loader_version) {
  if (!loader_version.empty()) {
    fabric::check_version_token(loader_version);
    return loader_version;
  }
  // Only Forge matches and later builds ids and URLs with mc, so only Forge checks it here.
  if (kind == Kind::Forge) fabric::check_version_token(mc);
  auto versions = parse_maven_versions(util::http_get_bytes(metadata_url(kind), kMaxMetadataBytes));
  auto chosen = kind == Kind::Forge ? pick_forge_version(mc, versions) : pick_neoforge_version(mc, versions);
  if (!chosen) throw AppError::not_found(std::string("Keine ") + label(kind) + "-Version für Minecraft " + mc);
  // The pick comes from remote text, so it is checked like a version the user gave.
  fabric::check_version_token(*chosen);
  return *chosen;
}

std::vector<std::string> list_game_versions(Kind kind) {
  // The response is capped at kMaxMetadataBytes before parsing.
  return game_versions(kind, parse_maven_versions(util::http_get_bytes(metadata_url(kind), kMaxMetadataBytes)));
}

}  // namespace quor::forge
