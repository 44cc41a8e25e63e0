#include "base/json_store.h"

#include "base/error.h"
#include "platform/file.h"

namespace quor::base {

std::string_view without_bom(std::string_view text) {
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  if (text.starts_with(bom)) text.remove_prefix(bom.size());
  return text;
}

AppError unreadable_owned_file(const fs::path& p, const std::error_code& ec) {
  std::string fix;
  if (ec == platform::FileError::TooLarge) {
    fix = "Sie ist größer als " + std::to_string(kMaxWholeFileBytes >> 20) +
          " MiB, mehr als der Launcher liest. Verschiebe sie an einen anderen Ort (der Launcher beginnt dann mit "
          "einer neuen Datei) und versuche es erneut.";
  } else if (ec == platform::FileError::NotRegular) {
    fix =
        "An ihrer Stelle liegt keine reguläre Datei (ein Ordner, eine FIFO oder ein Gerät). Verschiebe, was dort "
        "liegt, und versuche es erneut.";
  } else if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted) {
    fix =
        "Gib deinem Benutzer Lese- und Schreibrecht auf die Datei (nach einem Start mit sudo gehört sie oft root) "
        "und versuche es erneut.";
  } else {
    fix = "Prüfe das Laufwerk und die Rechte der Datei und versuche es erneut.";
  }
  return AppError::io(path_utf8(p) + " lässt sich nicht lesen (" + describe_error(ec) +
                      "). Damit nichts verloren geht, bleibt sie, wie sie ist. " + fix);
}

namespace {
// A failure to read `p` that is not "nothing is there" (a file where a folder above should be
// holds nothing either: the write says why it fails) refuses the file when it may not be lost.
void refuse_unreadable(const fs::path& p, const std::error_code& ec, WhenUnreadable unreadable) {
  const bool nothing = platform::names_nothing(ec) || ec == std::errc::not_a_directory;
  if (ec && !nothing && unreadable == WhenUnreadable::Refuse) throw unreadable_owned_file(p, ec);
}

// The file's bytes; nullopt when nothing is there (or, for a cache, when it cannot be read).
std::optional<std::string> read_owned(const fs::path& p, WhenUnreadable unreadable) {
  std::error_code ec;
  auto text = read_file(p, ec);
  refuse_unreadable(p, ec, unreadable);
  return text;
}
}  // namespace

std::optional<platform::File> OwnedFile::open_for_reading() const {
  const fs::path p = path();
  std::error_code ec;
  platform::File file = platform::File::open_regular(p, ec);
  if (!ec) return file;
  refuse_unreadable(p, ec, unreadable_);
  return std::nullopt;
}

std::optional<std::string> OwnedFile::read() const {
  auto text = read_owned(path(), unreadable_);
  if (text && without_bom(*text).size() != text->size()) text->erase(0, 3);
  return text;
}

namespace {
// Where an owned file's new content goes: the file itself, or the regular file a link there
// leads to. Only the data folder's own folders are made; a link that leads to a folder that
// is not there (a dangling link) fails instead of laying out folders elsewhere. A loop of
// links, or a FIFO, device or socket at the end, fails and is left as it is (a folder there
// refuses the rename with the system's own words).
fs::path write_target(const fs::path& own) {
  if (own.has_parent_path())
    if (auto ec = platform::make_directories(own.parent_path())) throw AppError::io(ec);
  std::error_code ec;
  fs::path p = link_target(own, ec);
  if (ec) throw AppError::io(ec);
  const auto st = fs::symlink_status(p, ec);
  if (fs::exists(st) && !fs::is_regular_file(st) && !fs::is_directory(st)) throw not_a_regular_file(p);
  if (p != own && p.has_parent_path() && !fs::is_directory(p.parent_path(), ec))
    throw AppError::io(std::make_error_code(std::errc::no_such_file_or_directory));
  return p;
}
}  // namespace

void OwnedFile::write(std::string_view bytes, const std::function<bool(const std::string&)>& parses) const {
  const fs::path own = path();
  std::lock_guard lk(owned_file_lock(own));
  // A file linked in from elsewhere stays linked: its target is replaced, with the temporary
  // file and a copy kept aside in the target's folder, where the rename is atomic.
  const fs::path p = write_target(own);
  // What is there is read only to be checked: for the player's data, that it can be read at all
  // (else it is not replaced); with `parses`, that it is worth nothing more than a copy aside. A
  // cache without that check is replaced unread (a cache of megabytes would be read for nothing).
  if (parses || unreadable_ == WhenUnreadable::Refuse) {
    const auto old = read_owned(p, unreadable_);
    if (old && parses && !parses(std::string(without_bom(*old)))) keep_aside_as_bad(p);
  }
  write_file_atomic(p, bytes, /*make_folder=*/false);
}

std::string owned_json_text(const Json& j) {
  try {
    return to_pretty(j);
  } catch (const std::exception& e) {
    throw AppError::json(e.what());
  }
}

}  // namespace quor::base
