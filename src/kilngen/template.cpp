/*
 * Fills a template in one left-to-right scan: copies the text before each "{{name}}", then the
 * value of the slot with that name, and resumes after the "}}", so a value is never scanned again.
 * A flag per slot marks which ones were used, and an unused slot throws after the scan.
 */
#include "kilngen/template.h"

#include <stdexcept>
#include <vector>

namespace quor::kilngen {

std::string fill(std::string_view tmpl, std::initializer_list<Slot> slots) {
  std::vector<bool> used(slots.size(), false);
  std::string out;
  out.reserve(tmpl.size());
  size_t at = 0;
  while (true) {
    const size_t open = tmpl.find("{{", at);
    if (open == std::string_view::npos) break;
    const size_t close = tmpl.find("}}", open + 2);
    if (close == std::string_view::npos)
      throw std::logic_error("template: unclosed placeholder at offset " + std::to_string(open));
    const std::string_view name = tmpl.substr(open + 2, close - open - 2);
    size_t i = 0;
    for (const auto& s : slots) {
      // The first slot with the name wins, so a second slot of the same name stays unused and
      // throws below.
      if (s.name == name) break;
      ++i;
    }
    if (i == slots.size()) throw std::logic_error("template: no value for {{" + std::string(name) + "}}");
    used[i] = true;
    out.append(tmpl.substr(at, open - at));
    out.append((slots.begin() + i)->value);
    at = close + 2;
  }
  out.append(tmpl.substr(at));
  size_t i = 0;
  for (const auto& s : slots)
    if (!used[i++]) throw std::logic_error("template: value '" + std::string(s.name) + "' has no placeholder");
  return out;
}

}  // namespace quor::kilngen
