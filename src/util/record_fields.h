#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/json.h"

// Records declared once: each record lists its fields in one `fields(record, visitor)`
// function, in written order, with how a missing key is treated:
//   v.req("id", r.id)        missing key: the record is invalid
//   v.def("loaders", r.l)    missing key: the member keeps its default
//   v.opt("icon_url", r.i)   missing key or null: absent (std::optional)
// FieldReader and FieldWriter walk that list, so the strict reader and the exact writer can
// never disagree about names or order. Member types: std::string, uint64_t, bool,
// std::optional<std::string>, std::vector<T> and other records. A record type names itself
// with `static constexpr const char* kRecordName`.
namespace quor::records {

template <class T>
struct is_vector : std::false_type {};
template <class T>
struct is_vector<std::vector<T>> : std::true_type {};

class FieldReader {
 public:
  FieldReader(const Json& obj, const char* record) : obj_(obj), record_(record) {}

  template <class T>
  void req(const char* key, T& member) {
    auto it = obj_.find(key);
    if (it == obj_.end()) fail("missing field `" + std::string(key) + "`");
    read_value(*it, member);
  }
  template <class T>
  void def(const char* key, T& member) {
    auto it = obj_.find(key);
    if (it != obj_.end()) read_value(*it, member);
  }
  void opt(const char* key, std::optional<std::string>& member) {
    auto it = obj_.find(key);
    if (it == obj_.end() || it->is_null()) member.reset();
    else member = json_as_text(*it);
  }

  template <class T>
  static void read_value(const Json& v, T& out) {
    if constexpr (std::is_same_v<T, std::string>) out = json_as_text(v);
    else if constexpr (std::is_same_v<T, bool>) out = json_as_bool(v);
    else if constexpr (std::is_same_v<T, uint64_t>) out = json_as_u64(v);
    else if constexpr (is_vector<T>::value) {
      if (!v.is_array()) throw JsonError(invalid_type(v, "a sequence"));
      out.clear();
      out.reserve(v.size());
      for (const auto& e : v) read_value(e, out.emplace_back());
    } else {
      out = read_record<T>(v);
    }
  }

  template <class T>
  static T read_record(const Json& v) {
    if (!v.is_object()) throw JsonError(invalid_type(v, T::kRecordName));
    T r{};
    FieldReader reader(v, T::kRecordName);
    fields(r, reader);
    return r;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const { throw JsonError(what + " in " + record_); }
  const Json& obj_;
  const char* record_;
};

class FieldWriter {
 public:
  explicit FieldWriter(Json& out) : out_(out) {}

  template <class T>
  void req(const char* key, const T& member) { out_[key] = write_value(member); }
  template <class T>
  void def(const char* key, const T& member) { out_[key] = write_value(member); }
  void opt(const char* key, const std::optional<std::string>& member) {
    out_[key] = member ? Json(*member) : Json(nullptr);
  }

  template <class T>
  static Json write_value(const T& v) {
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, bool> || std::is_same_v<T, uint64_t>) return Json(v);
    else if constexpr (is_vector<T>::value) {
      Json a = Json::array();
      for (const auto& e : v) a.push_back(write_value(e));
      return a;
    } else {
      return write_record(v);
    }
  }

  template <class T>
  static Json write_record(const T& r) {
    Json o = Json::object();
    FieldWriter w(o);
    fields(const_cast<T&>(r), w);  // the field list takes a mutable record; the writer only reads
    return o;
  }

 private:
  Json& out_;
};

template <class T>
T read_record(const Json& v) { return FieldReader::read_record<T>(v); }
template <class T>
Json write_record(const T& r) { return FieldWriter::write_record(r); }
template <class T>
std::vector<T> read_records(const Json& v) {
  std::vector<T> out;
  FieldReader::read_value(v, out);
  return out;
}
template <class T>
Json write_records(const std::vector<T>& v) { return FieldWriter::write_value(v); }

}  // namespace quor::records
