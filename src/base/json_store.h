#pragma once
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/fileio.h"
#include "base/json.h"
#include "base/record.h"
#include "platform/file.h"

// The one store for a file the launcher owns (profiles.json, accounts.json, config.json, ...).
//   - reading tolerates a UTF-8 byte order mark;
//   - writing goes to a temporary file that is renamed over the old one (over a symbolic
//     link's target, so that the link stays);
//   - a file on disk that does not parse is kept aside as NAME.bad before it is replaced;
//   - a file that is there but cannot be read (no permission, past the read cap, no regular
//     file) is neither read as empty nor replaced: a list built from nothing would take the
//     place of everything it holds. Caches that are only derived say so (StartAfresh);
//   - one lock per file is held across every read-change-write cycle (update()).
// The path is computed afresh on each use, as the data folder follows HOME.
namespace quor::base {

// What a file that is there but cannot be read means to its store.
enum class WhenUnreadable {
  Refuse,       // the player's data: reading and replacing it fail with unreadable_owned_file
  StartAfresh,  // a cache the launcher can build again: it reads as missing and is replaced
};

// AppError(Io) for an owned file that is there but cannot be read (`ec` from read_file): what
// is wrong with it and what the player can do, and that it is left as it is.
AppError unreadable_owned_file(const fs::path& p, const std::error_code& ec);

// The bytes-level part, for files that are not JSON (active_account.json holds plain text).
class OwnedFile {
 public:
  explicit OwnedFile(std::function<fs::path()> path, WhenUnreadable unreadable = WhenUnreadable::Refuse)
      : path_(std::move(path)), unreadable_(unreadable) {}

  fs::path path() const { return path_(); }
  FileLock& lock() const { return owned_file_lock(path()); }
  // The whole file without a leading byte order mark; nullopt when missing. A file that is
  // there but cannot be read throws unreadable_owned_file (StartAfresh: nullopt).
  std::optional<std::string> read() const;
  // The file opened to be read a piece at a time (a cache of megabytes whose pieces go straight
  // to where each belongs); nullopt when missing. One that cannot be opened throws as read().
  std::optional<platform::File> open_for_reading() const;
  // Keeps an existing file aside as NAME.bad when `parses` rejects it (empty: never), then
  // writes atomically, creating the folder. Throws AppError(Io) with the system's text, and
  // unreadable_owned_file (Refuse) when the file there cannot be read: it stays as it is.
  void write(std::string_view bytes, const std::function<bool(const std::string&)>& parses = {}) const;

 private:
  std::function<fs::path()> path_;
  WhenUnreadable unreadable_;
};

// Drops a leading UTF-8 byte order mark.
std::string_view without_bom(std::string_view text);

// A JSON file holding one value of type T (a record, a list of records, ...).
template <class T>
class JsonStore {
 public:
  using Parse = std::function<T(const Json&)>;  // throws JsonError
  using Write = std::function<Json(const T&)>;

  JsonStore(std::function<fs::path()> path, Parse parse, Write write, std::function<T()> empty,
            WhenUnreadable unreadable = WhenUnreadable::Refuse)
      : file_(std::move(path), unreadable), parse_(std::move(parse)), write_(std::move(write)), empty_(std::move(empty)) {}

  fs::path path() const { return file_.path(); }
  FileLock& lock() const { return file_.lock(); }

  // Strict: nullopt when the file is missing; JsonError when it does not parse; an unreadable
  // file as OwnedFile::read.
  std::optional<T> read() const {
    auto text = file_.read();
    if (!text) return std::nullopt;
    return parse_(parse_strict(*text));
  }
  // Lenient: a missing or invalid file gives empty(); an unreadable one is no empty file
  // (OwnedFile::read), so nothing built on it replaces what it holds.
  T load() const {
    try {
      if (auto v = read()) return std::move(*v);
    } catch (const JsonError&) {
      // An invalid file reads as empty; the next save keeps it aside as NAME.bad.
    }
    return empty_();
  }
  bool parses(const std::string& text) const {
    try {
      parse_(parse_strict(text));
      return true;
    } catch (const JsonError&) {
      return false;
    }
  }
  // The two-space pretty bytes of `value`, written under the lock. Throws AppError(Io/Json).
  void save(const T& value) const;

  // Holds the lock across load, change and save. `change(T&)` returning void always saves;
  // returning bool saves only when it answers true; any other result is passed back after
  // saving.
  template <class F>
  auto update(F&& change) const -> decltype(change(std::declval<T&>())) {
    std::lock_guard lk(lock());
    T value = load();
    using R = decltype(change(value));
    if constexpr (std::is_void_v<R>) {
      change(value);
      save(value);
    } else if constexpr (std::is_same_v<R, bool>) {
      bool changed = change(value);
      if (changed) save(value);
      return changed;
    } else {
      R r = change(value);
      save(value);
      return r;
    }
  }

 private:
  OwnedFile file_;
  Parse parse_;
  Write write_;
  std::function<T()> empty_;
};

// The pretty form of a value for an owned file; AppError(Json) when it cannot be written.
std::string owned_json_text(const Json& j);

template <class T>
void JsonStore<T>::save(const T& value) const {
  std::string text = owned_json_text(write_(value));
  std::lock_guard lk(lock());
  file_.write(text, [this](const std::string& old) { return parses(old); });
}

// A file holding one record (config.json): absent file or invalid content gives `empty`.
template <class R>
JsonStore<R> record_store(std::function<fs::path()> path, std::function<R()> empty,
                          WhenUnreadable unreadable = WhenUnreadable::Refuse) {
  return JsonStore<R>(
      std::move(path), [](const Json& j) { return read_record<R>(j); }, [](const R& r) { return write_record(r); },
      std::move(empty), unreadable);
}

// A file holding a list of records (profiles.json): reading is all or nothing.
template <class R>
JsonStore<std::vector<R>> record_list_store(std::function<fs::path()> path,
                                            WhenUnreadable unreadable = WhenUnreadable::Refuse) {
  return JsonStore<std::vector<R>>(
      std::move(path), [](const Json& j) { return read_record_list<R>(j); },
      [](const std::vector<R>& list) { return write_record_list(list); }, [] { return std::vector<R>{}; }, unreadable);
}

}  // namespace quor::base
