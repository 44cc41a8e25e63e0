/*
 * Merges a loader profile onto its parent version description and checks version text before it
 * reaches a URL or file name. merge_version_json starts from the parent and replaces mainClass. It
 * puts the child's libraries ahead of the parent's and lets append_list extend the game and jvm
 * argument arrays.
 */
#include "fabric/merge.h"

#include "launch/common.h"

namespace quor::fabric {

namespace {

// Rebuilds the list as the parent's entries, if they form an array, followed by the child's. A
// parent value of another type is replaced. The caller makes sure merged["arguments"] is an object
// before this writes into it.
void append_list(Json& merged, const Json& child_args, const char* name) {
  const Json* add = find_member(child_args, name);
  if (!add || !add->is_array()) return;
  Json& args = merged["arguments"];
  Json combined = Json::array();
  if (const Json* have = find_member(args, name); have && have->is_array()) combined = *have;
  for (const auto& e : *add) combined.push_back(e);
  args[name] = std::move(combined);
}

}  // namespace

launch::VersionJson merge_version_json(launch::VersionJson parent, launch::VersionJson child) {
  Json merged = parent.is_object() ? std::move(parent) : Json::object();
  if (!child.is_object()) return merged;

  if (auto it = child.find("mainClass"); it != child.end()) merged["mainClass"] = *it;

  const Json* child_libs = find_member(child, "libraries");
  const Json* parent_libs = find_member(merged, "libraries");
  // Both sides must be arrays. Otherwise merged keeps the parent's libraries value unchanged.
  if (child_libs && child_libs->is_array() && parent_libs && parent_libs->is_array()) {
    Json libs = *child_libs;
    for (const auto& l : *parent_libs) libs.push_back(l);
    merged["libraries"] = std::move(libs);
  }

  if (const Json* child_args = find_member(child, "arguments"); child_args && child_args->is_object()) {
    // True when game or jvm is an array, so an arguments object is created only when append_list
    // will write into it.
    const bool adds = [&] {
      for (const char* n : {"game", "jvm"})
        if (const Json* a = find_member(*child_args, n); a && a->is_array()) return true;
      return false;
    }();
    // An `arguments` value that is no object (never seen from Mojang) gives way to the
    // child's lists rather than stopping the launch.
    if (adds && !merged["arguments"].is_object()) merged["arguments"] = Json::object();
    append_list(merged, *child_args, "game");
    append_list(merged, *child_args, "jvm");
  }
  return merged;
}

void check_version_token(std::string_view text) {
  // For example, "1.21.1" passes, while "1.20/../x" fails on both "/" and "..". Bytes of 0x80 and
  // above are not rejected, so non-ASCII UTF-8 passes.
  bool ok = !text.empty() && text.find("..") == std::string_view::npos;
  for (unsigned char c : text)
    if (c < 0x21 || c == 0x7f || c == '/' || c == '\\' || c == ':' || c == '?' || c == '#' || c == '%') ok = false;
  if (!ok) throw launch::unsafe_path(text);
}

}  // namespace quor::fabric
