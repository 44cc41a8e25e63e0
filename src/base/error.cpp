#include "base/error.h"

#include <cstring>
#include <filesystem>

#include "platform/os_error.h"

namespace quor {

namespace {
const char* prefix(AppError::Kind k) {
  switch (k) {
    case AppError::Kind::Http: return "HTTP-Fehler: ";
    case AppError::Kind::Io: return "IO-Fehler: ";
    case AppError::Kind::Json: return "JSON-Fehler: ";
    case AppError::Kind::Zip: return "ZIP-Fehler: ";
    case AppError::Kind::Keyring: return "Keyring-Fehler: ";
    case AppError::Kind::Auth: return "Authentifizierung fehlgeschlagen: ";
    case AppError::Kind::HashMismatch: return "Hash-Verifikation fehlgeschlagen fuer ";
    case AppError::Kind::NotFound: return "Nicht gefunden: ";
    case AppError::Kind::JavaNotFound:
    case AppError::Kind::Other: return "";
  }
  return "";
}
}  // namespace

AppError::AppError(Kind kind, std::string detail) : kind_(kind), detail_(std::move(detail)) {
  if (kind_ == Kind::JavaNotFound)
    display_ = "Java nicht gefunden. Bitte in den Einstellungen einen Java-Pfad setzen.";
  else
    display_ = std::string(prefix(kind_)) + detail_;
}

std::string describe_errno(int err) { return platform::os_error_text(std::strerror(err), err); }

// The system's own codes (Windows' on Windows) get the system's own texts; errno values the
// C library's. A failure of the launcher's own (a file that is no regular file) and those of
// other categories (the archive's, the HTTP client's) are described by their message alone:
// they have no system code.
std::string describe_error(const std::error_code& ec) {
  if (ec.category() == std::system_category())
    return platform::os_error_text(platform::system_message(ec.value()), ec.value());
  if (ec.category() == std::generic_category()) return describe_errno(ec.value());
  return ec.message();
}

std::string quote_remote(std::string_view text) {
  if (text.size() <= kMaxQuotedRemote) return std::string(text);
  size_t cut = kMaxQuotedRemote;
  // Back over continuation bytes (10xxxxxx) to the lead byte of the character at the cut.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "\u2026";
}

AppError AppError::io(const std::error_code& ec) {
  if (ec.category() == std::generic_category() || ec.category() == std::system_category()) return io(describe_error(ec));
  return io(ec.message());
}

AppError AppError::io(const std::exception& e) {
  if (auto* fe = dynamic_cast<const std::filesystem::filesystem_error*>(&e)) return io(fe->code());
  return io(std::string(e.what()));
}

}  // namespace quor
