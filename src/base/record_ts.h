#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "base/record.h"

// The TypeScript spelling of records, from the same field lists that drive the reader and the
// writer, so the front ends' types of what the core answers are generated, never retyped.
namespace quor {

// How one field type is spelled in TypeScript. Specialize for a record's own enums.
template <class T, class = void>
struct TsType;

template <>
struct TsType<std::string> {
  static std::string name() { return "string"; }
};
template <>
struct TsType<bool> {
  static std::string name() { return "boolean"; }
};
// A command that answers nothing answers null.
template <>
struct TsType<void> {
  static std::string name() { return "null"; }
};
template <class T>
struct TsType<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static std::string name() { return "number"; }
};
template <class T>
struct TsType<std::optional<T>, void> {
  static std::string name() { return TsType<T>::name() + " | null"; }
};
template <class T>
struct TsType<std::vector<T>, void> {
  static std::string name() {
    const std::string inner = TsType<T>::name();
    return (inner.find('|') == std::string::npos ? inner : "(" + inner + ")") + "[]";
  }
};

template <class T>
struct TsType<std::map<std::string, T>, void> {
  static std::string name() { return "Record<string, " + TsType<T>::name() + ">"; }
};

// An enum of texts is the union of its texts.
template <class E>
struct TsType<E, std::enable_if_t<std::is_enum_v<E>, decltype(void(TextChoices<E>::names))>> {
  static std::string name() {
    std::string out;
    for (const auto& n : TextChoices<E>::names) out += (out.empty() ? "'" : " | '") + std::string(n) + "'";
    return out;
  }
};

// A record's TypeScript name: its reading name without the "struct " of the error texts.
template <class R>
std::string ts_record_name() {
  std::string_view n = Record<R>::name;
  constexpr std::string_view prefix = "struct ";
  if (n.starts_with(prefix)) n.remove_prefix(prefix.size());
  return std::string(n);
}

// A nested record is referred to by its name.
template <class R>
struct TsType<R, std::void_t<decltype(Record<R>::name)>> {
  static std::string name() { return ts_record_name<R>(); }
};

// "export interface Name {\n  key: type;\n}\n": every field, in declared order; only a field the
// writer leaves out while it holds none is optional ("key?: type"), since every other one is
// always written.
template <class R>
std::string ts_interface() {
  std::string out = "export interface " + ts_record_name<R>() + " {\n";
  std::apply(
      [&](const auto&... f) {
        auto line = [&](const auto& fd) {
          using M = std::remove_cvref_t<decltype(std::declval<R&>().*(fd.member))>;
          // Only an optional can be left out; a list or a map is always written, even empty.
          if constexpr (requires(const M& m) { m.has_value(); }) {
            if (fd.omit_none) {
              out += std::string("  ") + fd.key + "?: " + TsType<typename M::value_type>::name() + ";\n";
              return;
            }
          }
          out += std::string("  ") + fd.key + ": " + TsType<M>::name() + ";\n";
        };
        (line(f), ...);
      },
      Record<R>::fields);
  return out + "}\n";
}

// The TypeScript declarations a page needs for the types the core reads and answers: each
// record's interface and each named union (a TsType with a declaration()), every one once, the
// ones a record names before it. A TsType may instead name a type the page declares itself
// (`by_hand`, for what the core passes through unread) or stand for another type whose
// declarations it needs (`using declares = R;`, as Partial<R> does).
struct TsDeclarations {
  std::set<std::string> names;
  std::string text;
  void add(const std::string& name, const std::string& declaration) {
    if (names.insert(name).second) text += declaration + "\n";
  }
};

template <class T>
void ts_declare(TsDeclarations& out) {
  if constexpr (requires { typename T::mapped_type; }) {
    ts_declare<typename T::mapped_type>(out);  // map<string, T>
  } else if constexpr (requires { typename T::value_type; } && !std::is_same_v<T, std::string>) {
    ts_declare<typename T::value_type>(out);  // optional<T>, vector<T>
  } else if constexpr (requires { Record<T>::fields; }) {
    std::apply(
        [&](const auto&... f) { (ts_declare<std::remove_cvref_t<decltype(std::declval<T&>().*(f.member))>>(out), ...); },
        Record<T>::fields);
    out.add(ts_record_name<T>(), ts_interface<T>());
  } else if constexpr (requires { TsType<T>::declaration(); }) {
    out.add(TsType<T>::name(), TsType<T>::declaration());
  } else if constexpr (requires { TsType<T>::by_hand; }) {
    out.names.insert(TsType<T>::name());
  } else if constexpr (requires { typename TsType<T>::declares; }) {
    ts_declare<typename TsType<T>::declares>(out);
  }
}

}  // namespace quor
