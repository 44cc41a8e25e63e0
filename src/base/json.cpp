#include "base/json.h"

#include <set>

namespace quor {

namespace {
struct DuplicateKey {
  std::string key;
};

std::string strip_nlohmann_prefix(const std::string& what) {
  // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> "parse error at ..."
  if (!what.empty() && what[0] == '[') {
    auto p = what.find("] ");
    if (p != std::string::npos) return what.substr(p + 2);
  }
  return what;
}
}  // namespace

Json parse_strict(std::string_view text) {
  std::vector<std::set<std::string>> keys;
  auto cb = [&](int, Json::parse_event_t ev, Json& parsed) -> bool {
    switch (ev) {
      case Json::parse_event_t::object_start: keys.emplace_back(); break;
      case Json::parse_event_t::object_end:
        if (!keys.empty()) keys.pop_back();
        break;
      case Json::parse_event_t::key: {
        auto k = parsed.get<std::string>();
        if (!keys.empty() && !keys.back().insert(k).second) throw DuplicateKey{k};
        break;
      }
      default: break;
    }
    return true;
  };
  try {
    return Json::parse(text.begin(), text.end(), cb, /*allow_exceptions=*/true, /*ignore_comments=*/false);
  } catch (const DuplicateKey& d) {
    throw JsonError("duplicate field `" + d.key + "`");
  } catch (const nlohmann::json::exception& e) {
    throw JsonError(strip_nlohmann_prefix(e.what()));
  }
}

std::string to_pretty(const Json& j) {
  return j.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::string to_compact(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string describe_json_value(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return std::string("boolean `") + (v.get<bool>() ? "true" : "false") + "`";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "integer `" + v.dump() + "`";
    case Json::value_t::number_float: return "floating point `" + v.dump() + "`";
    case Json::value_t::string: return "string " + v.dump();
    case Json::value_t::array: return "sequence";
    case Json::value_t::object: return "map";
    default: return "value";
  }
}

std::string invalid_type(const Json& v, std::string_view expected) {
  if (v.is_number_integer() && !v.is_number_unsigned() && v.get<int64_t>() < 0 && expected.find("u") == 0)
    return "invalid value: integer `" + v.dump() + "`, expected " + std::string(expected);
  return "invalid type: " + describe_json_value(v) + ", expected " + std::string(expected);
}

std::string json_as_text(const Json& v) {
  if (!v.is_string()) throw JsonError(invalid_type(v, "a string"));
  return v.get<std::string>();
}

bool json_as_bool(const Json& v) {
  if (!v.is_boolean()) throw JsonError(invalid_type(v, "a boolean"));
  return v.get<bool>();
}

uint64_t json_as_u64(const Json& v) {
  if (v.is_number_unsigned()) return v.get<uint64_t>();
  if (v.is_number_integer()) {
    auto i = v.get<int64_t>();
    if (i >= 0) return static_cast<uint64_t>(i);
    throw JsonError("invalid value: integer `" + v.dump() + "`, expected u64");
  }
  throw JsonError(invalid_type(v, "u64"));
}

uint32_t json_as_u32(const Json& v) {
  if (v.is_number_integer() || v.is_number_unsigned()) {
    if (v.is_number_integer() && !v.is_number_unsigned() && v.get<int64_t>() < 0)
      throw JsonError("invalid value: integer `" + v.dump() + "`, expected u32");
    auto u = v.get<uint64_t>();
    if (u > 0xFFFFFFFFull) throw JsonError("invalid value: integer `" + v.dump() + "`, expected u32");
    return static_cast<uint32_t>(u);
  }
  throw JsonError(invalid_type(v, "u32"));
}

std::vector<std::string> json_as_texts(const Json& v) {
  if (!v.is_array()) throw JsonError(invalid_type(v, "a sequence"));
  std::vector<std::string> out;
  out.reserve(v.size());
  for (const auto& e : v) out.push_back(json_as_text(e));
  return out;
}

RecordReader::RecordReader(const Json& obj, std::string record_name) : obj_(obj), name_(std::move(record_name)) {
  if (!obj_.is_object()) throw JsonError(invalid_type(obj_, name_));
}

bool RecordReader::has(const char* key) const { return obj_.contains(key); }

const Json* RecordReader::raw(const char* key) const {
  auto it = obj_.find(key);
  return it == obj_.end() ? nullptr : &*it;
}

std::string RecordReader::text(const char* key, std::string def) const {
  auto* v = raw(key);
  return v ? json_as_text(*v) : std::move(def);
}
bool RecordReader::boolean(const char* key, bool def) const {
  auto* v = raw(key);
  return v ? json_as_bool(*v) : def;
}
uint32_t RecordReader::u32(const char* key, uint32_t def) const {
  auto* v = raw(key);
  return v ? json_as_u32(*v) : def;
}
uint64_t RecordReader::u64(const char* key, uint64_t def) const {
  auto* v = raw(key);
  return v ? json_as_u64(*v) : def;
}
std::optional<std::string> RecordReader::opt_text(const char* key) const {
  auto* v = raw(key);
  if (!v || v->is_null()) return std::nullopt;
  return json_as_text(*v);
}

}  // namespace quor
