#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "base/json.h"

// Records declared once: a record type lists its fields in order in a specialization of
// Record<T>, and that one list drives the strict reader and the byte-exact writer.
//
//   template <> struct quor::Record<Thing> {
//     static constexpr std::string_view name = "struct Thing";   // for "expected struct Thing"
//     static Thing defaults() { return Thing{}; }                 // what absent keys keep
//     static constexpr auto fields = std::make_tuple(
//         required_field("id", &Thing::id), field("size", &Thing::size));
//   };
//   Thing t = read_record<Thing>(json);   Json j = write_record(t);
//
// Reading: anything but an object is "invalid type: ..., expected struct Thing"; required
// fields are checked first, in order ("missing field `id`"); then each present field is
// read in order and the first wrong type decides the error; absent fields keep defaults();
// unknown keys are skipped. Duplicate keys are refused by parse_strict before this.
// Writing: an object with every field, in declared order; a field declared with
// field_if_set is left out while it holds none (an addition older readers never see as null).
namespace quor {

// How one field type is read and written. Specialize for a record's own enums.
template <class T, class = void>
struct JsonCodec;

template <>
struct JsonCodec<std::string> {
  static std::string read(const Json& v) { return json_as_text(v); }
  static Json write(const std::string& s) { return s; }
};
template <>
struct JsonCodec<bool> {
  static bool read(const Json& v) { return json_as_bool(v); }
  static Json write(bool b) { return b; }
};
template <>
struct JsonCodec<uint32_t> {
  static uint32_t read(const Json& v) { return json_as_u32(v); }
  static Json write(uint32_t n) { return n; }
};
template <>
struct JsonCodec<uint64_t> {
  static uint64_t read(const Json& v) { return json_as_u64(v); }
  static Json write(uint64_t n) { return n; }
};
template <>
struct JsonCodec<int64_t> {
  static int64_t read(const Json& v) { return json_as_i64(v); }
  static Json write(int64_t n) { return n; }
};
template <>
struct JsonCodec<double> {
  static double read(const Json& v) { return json_as_f64(v); }
  static Json write(double n) { return n; }
};
// null reads as none; none is written as null.
template <class T>
struct JsonCodec<std::optional<T>> {
  static std::optional<T> read(const Json& v) {
    if (v.is_null()) return std::nullopt;
    return JsonCodec<T>::read(v);
  }
  static Json write(const std::optional<T>& o) { return o ? JsonCodec<T>::write(*o) : Json(nullptr); }
};
template <class T>
struct JsonCodec<std::vector<T>> {
  static std::vector<T> read(const Json& v) {
    if (!v.is_array()) throw JsonError(invalid_type(v, "a sequence"));
    std::vector<T> out;
    out.reserve(v.size());
    for (const auto& e : v) out.push_back(JsonCodec<T>::read(e));
    return out;
  }
  static Json write(const std::vector<T>& list) {
    Json arr = Json::array();
    for (const auto& e : list) arr.push_back(JsonCodec<T>::write(e));
    return arr;
  }
};

// A JSON object of any keys, each value of one type.
template <class T>
struct JsonCodec<std::map<std::string, T>> {
  static std::map<std::string, T> read(const Json& v) {
    if (!v.is_object()) throw JsonError(invalid_type(v, "a map"));
    std::map<std::string, T> out;
    for (auto it = v.begin(); it != v.end(); ++it) out.emplace(it.key(), JsonCodec<T>::read(it.value()));
    return out;
  }
  static Json write(const std::map<std::string, T>& m) {
    Json obj = Json::object();
    for (const auto& [k, e] : m) obj[k] = JsonCodec<T>::write(e);
    return obj;
  }
};

template <class R, class M>
struct Field {
  const char* key;
  M R::*member;
  bool required;
  bool omit_none = false;  // written only while it holds a value (std::optional members)
};

// A field that may be absent (it keeps the default).
template <class R, class M>
constexpr Field<R, M> field(const char* key, M R::*member) {
  return {key, member, false};
}
// A field whose absence is "missing field `key`".
template <class R, class M>
constexpr Field<R, M> required_field(const char* key, M R::*member) {
  return {key, member, true};
}

// An optional field that is written only while it holds a value.
template <class R, class M>
constexpr Field<R, std::optional<M>> field_if_set(const char* key, std::optional<M> R::*member) {
  return {key, member, false, true};
}

// Whether a field is left out of what is written for `r`.
template <class R, class M>
bool field_left_out(const Field<R, M>& fd, const R& r) {
  if constexpr (requires { (r.*(fd.member)).has_value(); })
    return fd.omit_none && !(r.*(fd.member)).has_value();
  else
    return false;
}

// An enum written as one of a fixed set of texts: specialize TextChoices<E> with
// `static constexpr std::array<std::string_view, N> names` in the enum's order.
template <class E>
struct TextChoices;

// (enable_if_t rather than void_t: clang takes two void_t forms for one specialization.)
template <class E>
struct JsonCodec<E, std::enable_if_t<std::is_enum_v<E>, decltype(void(TextChoices<E>::names))>> {
  static E read(const Json& v) {
    const std::string& s = json_as_text(v);
    const auto& names = TextChoices<E>::names;
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == s) return static_cast<E>(i);
    throw JsonError("unknown variant `" + s + "`");
  }
  static Json write(E e) { return std::string(TextChoices<E>::names.at(static_cast<size_t>(e))); }
};

template <class T>
struct Record;  // specialized per record type, see above

template <class R>
R read_record(const Json& j) {
  using Spec = Record<R>;
  if (!j.is_object()) throw JsonError(invalid_type(j, Spec::name));
  std::apply(
      [&](const auto&... f) {
        auto check = [&](const auto& fd) {
          if (fd.required && !j.contains(fd.key)) throw JsonError(std::string("missing field `") + fd.key + "`");
        };
        (check(f), ...);
      },
      Spec::fields);
  R r = Spec::defaults();
  std::apply(
      [&](const auto&... f) {
        auto read = [&](const auto& fd) {
          auto it = j.find(fd.key);
          if (it == j.end()) return;
          using M = std::remove_cvref_t<decltype(r.*(fd.member))>;
          r.*(fd.member) = JsonCodec<M>::read(*it);
        };
        (read(f), ...);
      },
      Spec::fields);
  return r;
}

template <class R>
Json write_record(const R& r) {
  Json j = Json::object();
  std::apply(
      [&](const auto&... f) {
        auto write = [&](const auto& fd) {
          using M = std::remove_cvref_t<decltype(r.*(fd.member))>;
          if (field_left_out(fd, r)) return;
          j[fd.key] = JsonCodec<M>::write(r.*(fd.member));
        };
        (write(f), ...);
      },
      Record<R>::fields);
  return j;
}

// A record nested in another is read and written through its own field list, so a record
// type needs no codec of its own.
template <class R>
struct JsonCodec<R, std::void_t<decltype(Record<R>::fields)>> {
  static R read(const Json& v) { return read_record<R>(v); }
  static Json write(const R& r) { return write_record(r); }
};

// A JSON array of records; the first bad element decides the error.
template <class R>
std::vector<R> read_record_list(const Json& j) {
  if (!j.is_array()) throw JsonError(invalid_type(j, "a sequence"));
  std::vector<R> out;
  out.reserve(j.size());
  for (const auto& e : j) out.push_back(read_record<R>(e));
  return out;
}

template <class R>
Json write_record_list(const std::vector<R>& list) {
  Json arr = Json::array();
  for (const auto& r : list) arr.push_back(write_record(r));
  return arr;
}

}  // namespace quor
