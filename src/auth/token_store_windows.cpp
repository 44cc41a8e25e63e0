// Token storage in the Windows credential manager, as generic credentials of the user.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <wincred.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "auth/token_store.h"

namespace quor::auth {

namespace {

// Entries written by earlier installations are only found again when the target name is
// formed exactly like this.
std::string target_name(const std::string& key) { return key + "." + kServiceName; }

// The empty case returns early because a zero-length conversion reports 0, which would look like a
// failure. The first call measures the output and the second fills it. Invalid UTF-8 fails the
// measuring call, so the second call always gets a valid length.
std::wstring widen(const std::string& s) {
  if (s.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.data(), static_cast<int>(s.size()), nullptr, 0);
  if (n <= 0) throw AppError::keyring("Attribute text is invalid: not valid UTF-8");
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

// Codes not listed are shown by number, for example 5 gives "Windows error code 5".
std::string platform_text(DWORD code) {
  switch (code) {
    case ERROR_INVALID_PARAMETER: return "Windows ERROR_INVALID_PARAMETER";
    case ERROR_INVALID_FLAGS: return "Windows ERROR_INVALID_FLAGS";
    case ERROR_NOT_FOUND: return "Windows ERROR_NOT_FOUND";
    case ERROR_NO_SUCH_LOGON_SESSION: return "Windows ERROR_NO_SUCH_LOGON_SESSION";
    case ERROR_BAD_USERNAME: return "Windows ERROR_BAD_USERNAME";
    default: return "Windows error code " + std::to_string(code);
  }
}

// Takes the code from the caller, read right after the failing call. A missing entry gives the
// store's own no-entry text, a missing logon session is reported as no access, and every other
// code as a general failure.
[[noreturn]] void throw_last_error(DWORD code) {
  if (code == ERROR_NOT_FOUND) throw AppError::keyring(kNoEntryText);
  if (code == ERROR_NO_SUCH_LOGON_SESSION)
    throw AppError::keyring("Couldn't access platform secure storage: " + platform_text(code));
  throw AppError::keyring("Platform secure storage failure: " + platform_text(code));
}

class CredentialManagerBackend : public TokenBackend {
 public:
  // The entry is a generic credential whose user name is the key. The secret is stored as UTF-16
  // without a terminator, so "abc" takes 6 bytes.
  void set(const std::string& key, const std::string& secret) override {
    std::wstring target = widen(target_name(key));
    std::wstring user = widen(key);
    std::wstring comment = L"QuorLauncher credential store v1";
    std::wstring blob = widen(secret);

    CREDENTIALW cred{};
    cred.Flags = 0;
    cred.Type = CRED_TYPE_GENERIC;
    cred.TargetName = target.data();
    cred.Comment = comment.data();
    cred.CredentialBlobSize = static_cast<DWORD>(blob.size() * sizeof(wchar_t));
    cred.CredentialBlob = reinterpret_cast<LPBYTE>(blob.data());
    // Enterprise persistence keeps the credential for the user across logon sessions.
    cred.Persist = CRED_PERSIST_ENTERPRISE;
    cred.AttributeCount = 0;
    cred.Attributes = nullptr;
    cred.TargetAlias = nullptr;
    cred.UserName = user.data();
    BOOL ok = CredWriteW(&cred, 0);
    // The error code is taken before any other step. The blob is zeroed whether the write
    // succeeded or not, so the wide copy of the secret does not outlive the call.
    DWORD err = ok ? 0 : GetLastError();
    SecureZeroMemory(blob.data(), blob.size() * sizeof(wchar_t));
    if (!ok) throw_last_error(err);
  }

  std::optional<std::string> get(const std::string& key) override {
    std::wstring target = widen(target_name(key));
    PCREDENTIALW cred = nullptr;
    // A missing entry is an empty answer here, not an error.
    if (!CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &cred)) {
      DWORD err = GetLastError();
      if (err == ERROR_NOT_FOUND) return std::nullopt;
      throw_last_error(err);
    }
    DWORD size = cred->CredentialBlobSize;
    // The secret is copied out, and the system's buffer is zeroed before it is freed, so only the
    // copy is used from here on.
    std::vector<BYTE> bytes(cred->CredentialBlob, cred->CredentialBlob + size);
    SecureZeroMemory(cred->CredentialBlob, size);
    CredFree(cred);

    std::optional<std::string> out;
    // An odd byte count cannot be UTF-16, so out stays empty and the not-UTF-8 error follows. An
    // empty blob gives an empty string. For example, 6 bytes give 3 wide characters.
    if (size % 2 == 0) {
      const auto* w = reinterpret_cast<const wchar_t*>(bytes.data());
      int wn = static_cast<int>(size / 2);
      int n = wn ? WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, w, wn, nullptr, 0, nullptr, nullptr) : 0;
      if (wn == 0 || n > 0) {
        std::string s(static_cast<size_t>(n), '\0');
        if (n) WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, w, wn, s.data(), n, nullptr, nullptr);
        out = std::move(s);
      }
    }
    // The copy is zeroed before the possible throw, so an undecodable secret is cleared too.
    SecureZeroMemory(bytes.data(), bytes.size());
    if (!out) throw AppError::keyring(kNotUtf8Text);
    return out;
  }

  // Returns true when an entry was deleted and false when none existed; other failures throw.
  bool remove(const std::string& key) override {
    std::wstring target = widen(target_name(key));
    if (CredDeleteW(target.c_str(), CRED_TYPE_GENERIC, 0)) return true;
    DWORD err = GetLastError();
    if (err == ERROR_NOT_FOUND) return false;
    throw_last_error(err);
  }
};

}  // namespace

std::shared_ptr<TokenBackend> make_system_backend() { return std::make_shared<CredentialManagerBackend>(); }

}  // namespace quor::auth
