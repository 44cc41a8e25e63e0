#include "base/json.h"
#include "base/json_long_texts.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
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

// A name that came again in an object where that is an error: the count of names read
// before it in the whole document (its place in the text) and the name.
struct Repeat {
  size_t at = 0;
  std::string name;
};

// A member's name hash beside the member's position.
struct Entry {
  uint32_t hash = 0;
  uint32_t pos = 0;
};

// Orders entries by hash, keeping equal hashes in their order: a radix sort, four passes of
// one byte each, every pass reading and writing memory in order. `scratch` is reused.
void sort_by_hash(std::vector<Entry>& v, std::vector<Entry>& scratch) {
  std::array<std::array<size_t, 256>, 4> counts{};
  for (const Entry& e : v)
    for (size_t d = 0; d < 4; ++d) ++counts[d][(e.hash >> (8 * d)) & 0xff];
  scratch.resize(v.size());
  for (size_t d = 0; d < 4; ++d) {
    auto& c = counts[d];
    if (c[(v[0].hash >> (8 * d)) & 0xff] == v.size()) continue;  // one digit for all: nothing moves
    size_t sum = 0;
    for (size_t& n : c) sum += std::exchange(n, sum);
    for (const Entry& e : v) scratch[c[(e.hash >> (8 * d)) & 0xff]++] = e;
    v.swap(scratch);
  }
}

// Finds names given twice among an object's members. The first few members are compared at
// once, as they come. Past those, each name's hash is noted in reading order and the names
// are compared when the object ends (or the reading stops), by sorting the hashes. A hash
// table probed per key did this in linear time too, but at 200,000 keys nearly every probe
// missed the cache while at 20,000 the table stayed in it, so large objects cost far more
// per key than small ones; the sort walks memory in order.
class NameCheck {
 public:
  // `members`: how many the object will hold (a hint); `places`: note each name's place in the
  // document, for objects where a repeat is an error.
  void reserve(size_t members, bool places) {
    places_ = places;
    if (members <= kScan) return;
    entries_.reserve(members);
    if (places_) at_.reserve(members - kScan);
  }
  // The position of an earlier member with the name of m[i] if that is known now, else i.
  // `at` is the name's place in the document.
  size_t add(const Members& m, size_t i, size_t at) {
    if (i < kScan) {
      for (size_t j = 0; j < i; ++j)
        if (m[j].first == m[i].first) return j;
      return i;
    }
    if (entries_.empty())
      for (size_t j = 0; j < i; ++j) entries_.push_back({hash(m[j].first), static_cast<uint32_t>(j)});
    entries_.push_back({hash(m[i].first), static_cast<uint32_t>(i)});
    if (places_) at_.push_back(at);
    return i;
  }
  // The first member (in reading order) whose name an earlier member of the object has.
  std::optional<Repeat> first_repeat(const Members& m, std::vector<Entry>& scratch) {
    size_t first = SIZE_MAX;
    for_each_repeat(m, scratch, [&](size_t, size_t later) { first = std::min(first, later); });
    if (first == SIZE_MAX) return std::nullopt;
    return Repeat{at_[first - kScan], m[first].first};
  }
  // Keeps one member per name: the last value given, in the place of the first.
  void merge_repeats(Members& m, std::vector<Entry>& scratch) {
    std::vector<bool> drop;
    for_each_repeat(m, scratch, [&](size_t earlier, size_t later) {
      drop.resize(m.size());
      drop[later] = true;
      m[earlier].second = std::move(m[later].second);
    });
    if (drop.empty()) return;
    // Names are const in the members, so the kept ones move into a new vector.
    Members kept;
    kept.reserve(m.size());
    for (size_t i = 0; i < m.size(); ++i)
      if (!drop[i]) kept.emplace_back(m[i].first, std::move(m[i].second));
    m.swap(kept);
  }

 private:
  static constexpr size_t kScan = 16;

  static uint32_t hash(const std::string& k) {
    const size_t h = std::hash<std::string_view>{}(k);
    return static_cast<uint32_t>(h ^ (h >> 32));
  }

  // Calls f(first, later) for every member whose name a member before it has, `first`
  // being that name's first member; within one name in reading order.
  template <class F>
  void for_each_repeat(const Members& m, std::vector<Entry>& scratch, F f) {
    if (entries_.size() < 2) return;
    sort_by_hash(entries_, scratch);
    std::vector<uint32_t> names;  // first members of the distinct names in one run of a hash
    for (size_t a = 0, b = 0; a < entries_.size(); a = b) {
      for (b = a + 1; b < entries_.size() && entries_[b].hash == entries_[a].hash;) ++b;
      if (b - a == 1) continue;
      names.clear();
      for (size_t k = a; k < b; ++k) {
        const uint32_t pos = entries_[k].pos;
        auto same = std::find_if(names.begin(), names.end(), [&](uint32_t n) { return m[n].first == m[pos].first; });
        if (same == names.end())
          names.push_back(pos);
        else
          f(*same, pos);
      }
    }
  }

  bool places_ = false;
  std::vector<Entry> entries_;  // one per member once the object outgrew the scan
  std::vector<size_t> at_;      // the places of members kScan and on, when noted
};

// Builds the value from the reader's events. Unlike the library's own builder it
//  - stops at kMaxJsonDepth, so no deep tree is ever made (copying one recurses per level),
//  - appends keys to the ordered map directly, instead of its search through every earlier
//    key, and finds repeated names through NameCheck: reading n keys stays linear.
// A repeated name that is an error is reported as the reader met it: the first one in the
// text, and before any syntax error or nesting error that comes after it.
class Builder : public nlohmann::json_sax<Json> {
 public:
  // A name given twice is allowed in objects opened at most `duplicates_to_depth` deep (0:
  // nowhere, 1: the outermost object only).
  // `longs`: the long texts take_long_texts() decoded ahead, by their place among the values.
  // `marked`: the place of the value whose text marked_text() gives once it is read.
  Builder(size_t duplicates_to_depth, std::vector<uint32_t> sizes, std::vector<std::pair<size_t, std::string>> longs,
          size_t marked)
      : duplicates_to_depth_(duplicates_to_depth), sizes_(std::move(sizes)), longs_(std::move(longs)), marked_(marked) {}
  Json result;
  // The marked value's text: it lives on the heap, so it stays where it is as its value moves
  // into the tree (no name given twice replaces it: only a strict reading marks one).
  std::string* marked_text() const { return marked_text_; }

  bool null() override { return put(Json(nullptr)); }
  bool boolean(bool v) override { return put(Json(v)); }
  bool number_integer(number_integer_t v) override { return put(Json(v)); }
  bool number_unsigned(number_unsigned_t v) override { return put(Json(v)); }
  bool number_float(number_float_t v, const string_t&) override { return put(Json(v)); }
  // `v` (and a name in key()) is the reader's own buffer, grown a character at a time and
  // kept for the next token: a copy holds exactly the text, where taking the buffer would keep
  // its spare room in the document (a short name after a long text would hold the text's
  // megabytes) and make the reader grow a new one. A value decoded ahead (a long text) is
  // moved in where its empty stand-in comes.
  bool string(string_t& v) override {
    const size_t index = values_read_++;
    if (next_long_ < longs_.size() && longs_[next_long_].first == index) {
      Json* at = place(Json(std::move(longs_[next_long_++].second)));
      if (index == marked_) marked_text_ = &at->get_ref<std::string&>();
      return true;
    }
    return put(Json(v));
  }
  bool binary(binary_t& v) override { return put(Json::binary(std::move(v))); }

  bool start_object(std::size_t) override { return open(Json::object()); }
  bool start_array(std::size_t) override { return open(Json::array()); }
  bool end_array() override {
    stack_.pop_back();
    return true;
  }
  bool end_object() override {
    Frame& f = stack_.back();
    if (f.strict)
      keep_earlier(f.names.first_repeat(members(f), scratch_));
    else
      f.names.merge_repeats(members(f), scratch_);
    stack_.pop_back();
    return true;
  }

  bool key(string_t& k) override {
    Frame& f = stack_.back();
    Members& m = members(f);
    m.emplace_back(k, Json());
    const size_t at = m.size() - 1;
    const size_t earlier = f.names.add(m, at, keys_read_++);
    f.slot = at;
    if (earlier == at) return true;
    if (f.strict) {
      keep_earlier(Repeat{keys_read_ - 1, m.back().first});
      stop_at_repeat();
    }
    // A later value for the same name replaces the earlier one where it stands.
    m.pop_back();
    f.slot = earlier;
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    stop_at_repeat();
    throw JsonError(strip_nlohmann_prefix(ex.what()));
  }

  // Reports a repeated name that is an error, if the text had one.
  void stop_at_repeat() {
    for (Frame& f : stack_)
      if (f.strict) keep_earlier(f.names.first_repeat(members(f), scratch_));
    if (first_repeat_) throw DuplicateKey{std::move(first_repeat_->name)};
  }

 private:
  struct Frame {
    Json* value;  // the array or object being read
    NameCheck names;
    bool strict = false;  // an object where a repeated name is an error
    size_t slot = 0;      // the member the next value fills
  };

  static Members& members(Frame& f) { return static_cast<Members&>(f.value->get_ref<Json::object_t&>()); }

  void keep_earlier(std::optional<Repeat> r) {
    if (r && (!first_repeat_ || r->at < first_repeat_->at)) first_repeat_ = std::move(r);
  }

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
    Json& slot = members(f)[f.slot].second;
    slot = std::move(v);
    return &slot;
  }
  bool put(Json v) {
    place(std::move(v));
    return true;
  }
  bool open(Json empty) {
    if (stack_.size() >= kMaxJsonDepth) {
      stop_at_repeat();
      throw TooDeep{};
    }
    Json* at = place(std::move(empty));
    stack_.emplace_back();
    Frame& f = stack_.back();
    f.value = at;
    const size_t n = opened_ < sizes_.size() ? sizes_[opened_] : 0;
    ++opened_;
    if (at->is_array()) {
      at->get_ref<Json::array_t&>().reserve(n);
    } else {
      f.strict = stack_.size() > duplicates_to_depth_;
      members(f).reserve(n);
      f.names.reserve(n, f.strict);
    }
    return true;
  }

  size_t duplicates_to_depth_;
  std::vector<uint32_t> sizes_;  // container_sizes() of the text
  size_t opened_ = 0;            // containers opened so far
  size_t keys_read_ = 0;         // names read so far, in the whole document
  std::vector<std::pair<size_t, std::string>> longs_;
  size_t next_long_ = 0;    // the first of longs_ not yet placed
  size_t values_read_ = 0;  // string values read so far (names not counted)
  size_t marked_;
  std::string* marked_text_ = nullptr;
  std::optional<Repeat> first_repeat_;
  std::vector<Entry> scratch_;  // the hash sort's second buffer
  std::vector<Frame> stack_;
};

using json_detail::kLongText;

// From this length on a plain text under a name the caller names stays where it is
// (parse_lenient_keeping): textures and sounds, never a name or a short setting.
constexpr size_t kKeptText = size_t{1} << 10;

// `marked`, when given, receives the text of the long value at that place.
Json read_with(std::string_view text, size_t duplicates_to_depth, std::vector<std::pair<size_t, std::string>> longs,
               std::optional<size_t> marked_at = std::nullopt, std::string** marked = nullptr) {
  Builder b(duplicates_to_depth, container_sizes(text), std::move(longs), marked_at.value_or(SIZE_MAX));
  try {
    Json::sax_parse(text.begin(), text.end(), &b, nlohmann::detail::input_format_t::json, /*strict=*/true,
                    /*ignore_comments=*/false);
    b.stop_at_repeat();
  } catch (const DuplicateKey& d) {
    throw JsonError("duplicate field `" + d.key + "`");
  } catch (const TooDeep&) {
    throw JsonError(too_deep_text(text));
  } catch (const nlohmann::json::exception& e) {
    throw JsonError(strip_nlohmann_prefix(e.what()));
  }
  if (marked) *marked = b.marked_text();
  return std::move(b.result);
}

}  // namespace

Json json_detail::parse_with_long_texts_from(std::string_view text, size_t duplicates_to_depth, size_t at_least,
                                             const KeepTexts& keep) {
  if (auto longs = json_detail::take_long_texts(text, at_least, keep)) {
    try {
      return read_with(longs->shortened, duplicates_to_depth, std::move(longs->values));
    } catch (const JsonError&) {
      // The shortened text's positions mean nothing to whoever sent the whole: the whole is
      // read again below for the reader's own error.
    }
  }
  return read_with(text, duplicates_to_depth, {});
}

// The text is read as above, its longest value left where it stands; only once the rest has
// been read without fault is that value decoded within the text's room and the text made the
// value, so a fault is still reported from the whole text as sent.
Json json_detail::parse_strict_taking_from(std::string text, size_t at_least) {
  auto longs = json_detail::take_long_texts(text, at_least, {}, /*in_place=*/true);
  if (!longs) return read_with(text, 0, {});
  Json result;
  std::string* marked = nullptr;
  const auto in_place = longs->in_place;
  try {
    result = read_with(longs->shortened, 0, std::move(longs->values),
                       in_place ? std::optional<size_t>(in_place->index) : std::nullopt, &marked);
  } catch (const JsonError&) {
    return read_with(text, 0, {});
  }
  if (in_place && marked) {
    json_detail::decode_in_place(text, *in_place);
    *marked = std::move(text);
  }
  return result;
}

// The other long values of the shortened text are decoded ahead as parse_strict_taking_from
// decodes them; the one decoded already is moved in where its empty stand-in comes.
Json json_detail::read_taking_at(std::string_view shortened, size_t begin, std::string&& value, size_t at_least) {
  const auto index = json_detail::value_index_at(shortened, begin);
  if (!index) throw JsonError("the text decoded ahead is no value");
  auto longs = json_detail::take_long_texts(shortened, at_least);
  std::vector<std::pair<size_t, std::string>> values;
  if (longs) values = std::move(longs->values);
  // Its stand-in is among them when the bound takes even empty texts.
  auto at = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first >= *index; });
  if (at == values.end() || at->first != *index) values.emplace(at, *index, std::string());
  std::string* marked = nullptr;
  Json result = read_with(longs ? std::string_view(longs->shortened) : shortened, 0, std::move(values), *index, &marked);
  if (!marked) throw JsonError("the text decoded ahead is no value");
  *marked = std::move(value);
  return result;
}

namespace {
Json parse_with(std::string_view text, size_t duplicates_to_depth) {
  return json_detail::parse_with_long_texts_from(text, duplicates_to_depth, kLongText);
}
}  // namespace

Json parse_strict(std::string_view text) { return parse_with(text, 0); }

Json parse_strict_taking(std::string&& text) { return json_detail::parse_strict_taking_from(std::move(text), kLongText); }

Json parse_lenient(std::string_view text) { return parse_with(text, kMaxJsonDepth); }

Json parse_lenient_outermost(std::string_view text) { return parse_with(text, 1); }

Json parse_lenient_keeping(std::string_view text, bool (*keep)(std::string_view name)) {
  return json_detail::parse_with_long_texts_from(text, kMaxJsonDepth, kLongText, {keep, kKeptText});
}

std::string_view kept_text(const std::string& value) {
  if (value.size() != json_detail::kStandInSize || value[0] != json_detail::kStandInMark) return value;
  const char* at = nullptr;
  uint64_t size = 0;
  std::memcpy(&at, value.data() + 1, sizeof at);
  std::memcpy(&size, value.data() + 1 + sizeof at, sizeof size);
  return {at, static_cast<size_t>(size)};
}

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

const Json* find_member(const Json& obj, std::string_view key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

const Json& member_or_null(const Json& obj, std::string_view key) {
  static const Json null_value;
  const Json* v = find_member(obj, key);
  return v ? *v : null_value;
}

const std::string* find_text(const Json& obj, std::string_view key) {
  const Json* v = find_member(obj, key);
  return v && v->is_string() ? &v->get_ref<const std::string&>() : nullptr;
}

std::string text_or(const Json& obj, std::string_view key, std::string_view def) {
  const std::string* t = find_text(obj, key);
  return t ? *t : std::string(def);
}

}  // namespace quor
