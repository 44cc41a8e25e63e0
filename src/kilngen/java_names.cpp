/*
 * Records every claimed Java name in maps keyed by scope and name, each remembering the owner that
 * claimed it first, and throws an AppError naming both owners when a key is claimed again. Field
 * names are keyed exactly as written, while type and nested names are folded to lowercase first.
 * Both type and nested refuse names listed in an embedded java.lang JSON list (parsed once, on
 * first use) and names whose class file would exceed kMaxFileName. nested measures against the
 * outer class name set by nest_in, so nest_in has to come first for that limit to count the outer
 * name.
 */
#include "kilngen/java_names.h"

#include <set>

#include "base/error.h"
#include "base/json.h"
#include "kilngen/output.h"
#include "util/text.h"

namespace quor::kilngen {

namespace embedded {
extern const std::string_view java_lang;  // shared/java_lang.json
}  // namespace embedded

namespace {

// ASCII-only lowercase, so "RubyOre" and "Rubyore" produce the same key while non-ASCII bytes stay
// as they are.
std::string fold(const std::string& s) { return util::lower_ascii(s); }

// The classes of java.lang: shared/java_lang.json, which the page's exporters read too.
const std::set<std::string, std::less<>>& java_lang() {
  // The lambda runs once, on the first call, and every later call returns the same set.
  static const auto names = [] {
    std::set<std::string, std::less<>> s;
    for (const auto& n : parse_strict(embedded::java_lang)) s.insert(n.get<std::string>());
    return s;
  }();
  return names;
}

}  // namespace

bool java_lang_type(std::string_view name) { return java_lang().count(name) > 0; }

void JavaNames::claim(std::map<std::string, std::string>& taken, const std::string& key, const std::string& name,
                      const std::string& scope, const std::string& owner) {
  // emplace never overwrites, so the stored owner is always the first claimant and this claim is
  // the one reported.
  auto [it, fresh] = taken.emplace(key, owner);
  if (fresh) return;
  const std::string& first = it->second;
  // A name the generator claims more than once is accepted, since its own members are claimed by
  // several callers.
  if (first == kGenerated && owner == kGenerated) return;  // the generator's own names are given once
  const bool generated = first == kGenerated || owner == kGenerated;
  // When one side is the generator's, the message tells the user-side owner to rename; between two
  // user owners it says "one of them".
  const std::string& user = owner == kGenerated ? first : owner;
  throw AppError::other("Failed to generate: " + owner + " and " + first + " would both be named " + name + " in " + scope +
                        "; give " + (generated ? user : std::string("one of them")) + " another name");
}

void JavaNames::field(const std::string& scope, const std::string& name, const std::string& owner) {
  claim(fields_[scope], name, name, scope, owner);
}

void JavaNames::nested(const std::string& name, const std::string& owner) {
  if (java_lang_type(name))
    throw AppError::other("Failed to generate: " + owner + " would be named " + name + " like Java's own java.lang." + name +
                          ", which the mod's code then could not reach; give it another name");
  check_length(outer_.size() + 1, name, owner);
  claim(nested_, fold(name), name, "the mod's registers", owner);
}

void JavaNames::check_length(size_t outer, const std::string& name, const std::string& owner) const {
  // The outer length passed by nested already includes one for the '$' separator, and "$1.class"
  // adds 8 more; e.g. outer "ModItems" gives 9, plus a 20-character name plus 8, which is 37
  // bytes.
  const size_t file = outer + name.size() + std::string_view("$1.class").size();
  if (file > kMaxFileName)
    throw AppError::other("Failed to generate: " + owner + " would get a class name of " + std::to_string(name.size()) +
                          " characters ('" + name.substr(0, 40) + "...'), too long for its class file (at most " +
                          std::to_string(kMaxFileName) + " bytes); give it a shorter name");
}

void JavaNames::type(const std::string& package, const std::string& name, const std::string& owner, bool beside_generated) {
  if (beside_generated && java_lang_type(name))
    throw AppError::other("Failed to generate: " + owner + " would be named " + name + " like Java's own java.lang." + name +
                          ", which the mod's code then could not reach; give it another name");
  check_length(0, name, owner);
  // Files of a folder are told apart without case, as Windows does.
  claim(types_, fold(package) + "/" + fold(name), name,
        package.empty() ? "the mod's package" : "the mod's package " + package, owner);
}

}  // namespace quor::kilngen
