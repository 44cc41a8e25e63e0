#include "base/json.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace quor {

namespace {
struct DuplicateKey {
  std::string key;
};
struct TooDeep {};

std::string strip_nlohmann_prefix(const std::string& what) {
  // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> "parse error at ..."
  if (!what.empty() && what[0] == '[') {
    auto p = what.find("] ");
    if (p != std::string::npos) return what.substr(p + 2);
  }
  return what;
}

// Where a scan over raw JSON text stands towards string literals, so that brackets, commas
// and quotes inside a string are not taken for structure.
struct InString {
  bool open = false, escaped = false;
  // One character while `open`: an escape is stepped over, the closing quote ends the string.
  void take(char c) {
    if (escaped)
      escaped = false;
    else if (c == '\\')
      escaped = true;
    else if (c == '"')
      open = false;
  }
};

// "parse error at line L, column C: nesting deeper than 512 levels": the position is that of
// the bracket that went one level too deep, counted as the reader counts (lines from 1,
// columns in bytes from 1).
std::string too_deep_text(std::string_view text) {
  size_t depth = 0, line = 1, col = 0;
  InString str;
  for (char c : text) {
    ++col;
    if (c == '\n') {
      ++line;
      col = 0;
    }
    if (str.open) {
      str.take(c);
      continue;
    }
    if (c == '"')
      str.open = true;
    else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) break;
    } else if (c == ']' || c == '}') {
      if (depth > 0) --depth;
    }
  }
  return "parse error at line " + std::to_string(line) + ", column " + std::to_string(col) + ": nesting deeper than " +
         std::to_string(kMaxJsonDepth) + " levels";
}

// How many elements each array and object holds, in the order their brackets open. The
// builder reserves that much at once: growing a vector step by step copies it again and
// again, and with the allocator's defaults every large step is fresh memory from the system
// (mapped, faulted in page by page, returned), which made large documents cost far more per
// key than small ones. Counting is one cheap pass; a malformed text only gives wrong hints,
// and the reader refuses it anyway.
std::vector<uint32_t> container_sizes(std::string_view text) {
  std::vector<uint32_t> sizes;
  struct Open {
    size_t at;
    bool object;
    bool element;  // something of the current element seen (for an object: its ':')
  };
  std::vector<Open> open;
  // An element counts at its ',' or closing bracket, and only when it had content: a text
  // of bare commas gives no hint larger than what reading it would build.
  auto count = [&] {
    if (open.back().element) ++sizes[open.back().at];
    open.back().element = false;
  };
  InString str;
  for (char c : text) {
    if (str.open) {
      str.take(c);
      continue;
    }
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    if (c == ']' || c == '}' || c == ',') {
      if (open.empty()) break;
      count();
      if (c != ',') open.pop_back();
      continue;
    }
    if (!open.empty() && (!open.back().object || c == ':')) open.back().element = true;
    if (c == '"') {
      str.open = true;
    } else if (c == '[' || c == '{') {
      if (open.size() >= kMaxJsonDepth) break;  // refused while reading; no hints needed
      open.push_back({sizes.size(), c == '{', false});
      sizes.push_back(0);
    }
  }
  return sizes;
}

// An object's members, in the ordered map's own vector (filled without its linear search).
using Members = Json::object_t::Container;

// Finds a member by name among the members read so far: a scan while the object is small,
// an open-addressing table once it is not. Each slot keeps the name's hash beside the
// member's position, so a probe rarely has to look at a member and growing never does:
// reading stays linear and touches little memory per key.
class KeyIndex {
 public:
  // Sizes the table for an object of `members` names, so it never grows.
  void reserve(size_t members) {
    if (members < kScan) return;
    size_t size = kFirstSize;
    while (size < members * 2) size *= 2;
    want_ = size;
  }
  // The position of an earlier member with the name of members[i], or i itself (then recorded).
  size_t add(const Members& m, size_t i) {
    if (i < kScan) {
      for (size_t j = 0; j < i; ++j)
        if (m[j].first == m[i].first) return j;
      return i;
    }
    if (slots_.empty()) {
      slots_.assign(std::max(kFirstSize, want_), Slot{});
      for (size_t j = 0; j < i; ++j) place(m, j, hash(m[j].first));
    } else if ((i + 1) * 2 > slots_.size()) {
      grow();
    }
    return place(m, i, hash(m[i].first));
  }

 private:
  static constexpr size_t kScan = 16, kFirstSize = 64;
  struct Slot {
    uint32_t pos = 0;  // member position + 1; 0 = free
    uint32_t hash = 0;
  };

  static uint32_t hash(const std::string& k) {
    const size_t h = std::hash<std::string_view>{}(k);
    return static_cast<uint32_t>(h ^ (h >> 32));
  }

  size_t place(const Members& m, size_t i, uint32_t h) {
    const size_t mask = slots_.size() - 1;
    for (size_t s = h & mask;; s = (s + 1) & mask) {
      Slot& slot = slots_[s];
      if (slot.pos == 0) {
        slot = Slot{static_cast<uint32_t>(i + 1), h};
        return i;
      }
      if (slot.hash == h && m[slot.pos - 1].first == m[i].first) return slot.pos - 1;
    }
  }
  // Twice the size; the entries move by their kept hashes (all distinct names by now).
  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const Slot& e : old) {
      if (e.pos == 0) continue;
      size_t s = e.hash & mask;
      while (slots_[s].pos != 0) s = (s + 1) & mask;
      slots_[s] = e;
    }
  }

  std::vector<Slot> slots_;
  size_t want_ = 0;
};

// Builds the value from the reader's events. Unlike the library's own builder it
//  - stops at kMaxJsonDepth, so no deep tree is ever made (copying one recurses per level),
//  - finds a repeated key through a hash table per open object and appends new keys to the
//    ordered map directly, instead of its search through every earlier key: reading n keys
//    stays linear.
class Builder : public nlohmann::json_sax<Json> {
 public:
  // A name given twice is allowed in objects opened at most `duplicates_to_depth` deep (0:
  // nowhere, 1: the outermost object only).
  Builder(size_t duplicates_to_depth, std::vector<uint32_t> sizes)
      : duplicates_to_depth_(duplicates_to_depth), sizes_(std::move(sizes)) {}
  Json result;

  bool null() override { return put(Json(nullptr)); }
  bool boolean(bool v) override { return put(Json(v)); }
  bool number_integer(number_integer_t v) override { return put(Json(v)); }
  bool number_unsigned(number_unsigned_t v) override { return put(Json(v)); }
  bool number_float(number_float_t v, const string_t&) override { return put(Json(v)); }
  bool string(string_t& v) override { return put(Json(std::move(v))); }
  bool binary(binary_t& v) override { return put(Json::binary(std::move(v))); }

  bool start_object(std::size_t) override { return open(Json::object()); }
  bool start_array(std::size_t) override { return open(Json::array()); }
  bool end_array() override {
    stack_.pop_back();
    return true;
  }
  bool end_object() override {
    stack_.pop_back();
    return true;
  }

  bool key(string_t& k) override {
    Frame& f = stack_.back();
    auto& members = static_cast<Members&>(f.value->get_ref<Json::object_t&>());
    members.emplace_back(std::move(k), Json());
    const size_t at = members.size() - 1;
    f.slot = f.keys.add(members, at);
    if (f.slot == at) return true;
    std::string name = members.back().first;
    members.pop_back();
    if (stack_.size() > duplicates_to_depth_) throw DuplicateKey{std::move(name)};
    // A later value for the same name replaces the earlier one where it stands.
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    throw JsonError(strip_nlohmann_prefix(ex.what()));
  }

 private:
  struct Frame {
    Json* value;  // the array or object being read
    KeyIndex keys;
    size_t slot = 0;  // the member the next value fills
  };

  // Where the next value goes: the open array's end, the open object's current member, or
  // the result itself. Nothing is added to a container while a value inside it is open, so
  // the place stays valid until that value ends.
  Json* place(Json v) {
    if (stack_.empty()) {
      result = std::move(v);
      return &result;
    }
    Frame& f = stack_.back();
    if (f.value->is_array()) {
      auto& items = f.value->get_ref<Json::array_t&>();
      items.push_back(std::move(v));
      return &items.back();
    }
    Json& slot = static_cast<Members&>(f.value->get_ref<Json::object_t&>())[f.slot].second;
    slot = std::move(v);
    return &slot;
  }
  bool put(Json v) {
    place(std::move(v));
    return true;
  }
  bool open(Json empty) {
    if (stack_.size() >= kMaxJsonDepth) throw TooDeep{};
    Json* at = place(std::move(empty));
    stack_.emplace_back();
    stack_.back().value = at;
    const size_t n = opened_ < sizes_.size() ? sizes_[opened_] : 0;
    ++opened_;
    if (at->is_array()) {
      at->get_ref<Json::array_t&>().reserve(n);
    } else {
      static_cast<Members&>(at->get_ref<Json::object_t&>()).reserve(n);
      stack_.back().keys.reserve(n);
    }
    return true;
  }

  size_t duplicates_to_depth_;
  std::vector<uint32_t> sizes_;  // container_sizes() of the text
  size_t opened_ = 0;            // containers opened so far
  std::vector<Frame> stack_;
};

Json parse_with(std::string_view text, size_t duplicates_to_depth) {
  Builder b(duplicates_to_depth, container_sizes(text));
  try {
    Json::sax_parse(text.begin(), text.end(), &b, nlohmann::detail::input_format_t::json, /*strict=*/true,
                    /*ignore_comments=*/false);
  } catch (const DuplicateKey& d) {
    throw JsonError("duplicate field `" + d.key + "`");
  } catch (const TooDeep&) {
    throw JsonError(too_deep_text(text));
  } catch (const nlohmann::json::exception& e) {
    throw JsonError(strip_nlohmann_prefix(e.what()));
  }
  return std::move(b.result);
}
}  // namespace

Json parse_strict(std::string_view text) { return parse_with(text, 0); }

Json parse_lenient(std::string_view text) { return parse_with(text, kMaxJsonDepth); }

Json parse_lenient_outermost(std::string_view text) { return parse_with(text, 1); }

std::string to_pretty(const Json& j) { return j.dump(2, ' ', false, Json::error_handler_t::replace); }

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
  if (v.is_number_integer() && !v.is_number_unsigned() && v.get<int64_t>() < 0 && expected.find('u') == 0)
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

int64_t json_as_i64(const Json& v) {
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(INT64_MAX)) throw JsonError("invalid value: integer `" + v.dump() + "`, expected i64");
    return static_cast<int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<int64_t>();
  throw JsonError(invalid_type(v, "i64"));
}

double json_as_f64(const Json& v) {
  if (v.is_number()) return v.get<double>();
  throw JsonError(invalid_type(v, "f64"));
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

}  // namespace quor
