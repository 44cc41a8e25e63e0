#include "base/answer_envelope.h"

namespace quor::base {

std::string answer_envelope(bool ok, const Json& value) {
  std::string out = ok ? R"({"ok":)" : R"({"error":)";
  out += to_compact(value);
  out += '}';
  return out;
}

}  // namespace quor::base
