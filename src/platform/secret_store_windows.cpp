// The Credential Manager: generic credentials of the user.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <wincred.h>

#include <string>
#include <vector>

#include "platform/secret_store.h"
#include "platform/windows_text.h"

namespace quor::platform {

namespace {

using Kind = SecretStoreError::Kind;

// Converts UTF-8 to UTF-16 through widen_exact; bad UTF-8 becomes a Failure instead of a mangled
// name or secret reaching the Credential Manager.
std::wstring widen_or_throw(const std::string& s) {
  auto w = widen_exact(s);
  if (!w) throw SecretStoreError(Kind::Failure, "Attribute text is invalid: not valid UTF-8");
  return *w;
}

// Entries written by earlier installations are only found again when the target name is
// formed exactly like this.
std::wstring target_name(const SecretEntry& entry) { return widen_or_throw(entry.key + "." + entry.service); }

// Names the codes the credential calls commonly return; any other code is reported by its number,
// such as "Windows error code 5".
std::string code_text(DWORD code) {
  switch (code) {
    case ERROR_INVALID_PARAMETER: return "Windows ERROR_INVALID_PARAMETER";
    case ERROR_INVALID_FLAGS: return "Windows ERROR_INVALID_FLAGS";
    case ERROR_NOT_FOUND: return "Windows ERROR_NOT_FOUND";
    case ERROR_NO_SUCH_LOGON_SESSION: return "Windows ERROR_NO_SUCH_LOGON_SESSION";
    case ERROR_BAD_USERNAME: return "Windows ERROR_BAD_USERNAME";
    default: return "Windows error code " + std::to_string(code);
  }
}

// A missing credential maps to NotFound and a missing logon session to NoAccess; every other code
// is a Failure of the store.
[[noreturn]] void throw_code(DWORD code) {
  if (code == ERROR_NOT_FOUND) throw SecretStoreError(Kind::NotFound, code_text(code));
  if (code == ERROR_NO_SUCH_LOGON_SESSION) throw SecretStoreError(Kind::NoAccess, code_text(code));
  throw SecretStoreError(Kind::Failure, code_text(code));
}

// The blob holds UTF-16 as written by store_secret; nullopt when it is not.
std::optional<std::string> narrow_blob(const std::vector<BYTE>& bytes) {
  // UTF-16 is made of 2-byte units, so an odd count such as 5 bytes cannot be text written by
  // store_secret.
  if (bytes.size() % 2 != 0) return std::nullopt;
  return narrow_exact(std::wstring_view(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2));
}

}  // namespace

void store_secret(const SecretEntry& entry, const std::string& secret, const SecretDisplay& shown) {
  std::wstring target = target_name(entry);
  std::wstring user = widen_or_throw(entry.key);
  std::wstring comment = widen_or_throw(shown.comment);
  std::wstring blob = widen_or_throw(secret);

  CREDENTIALW cred{};
  cred.Flags = 0;
  cred.Type = CRED_TYPE_GENERIC;
  cred.TargetName = target.data();
  cred.Comment = comment.data();
  // The size is in bytes, not characters: "abc" is 3 wchar_t, so 6 bytes, which narrow_blob halves
  // back to 3.
  cred.CredentialBlobSize = static_cast<DWORD>(blob.size() * sizeof(wchar_t));
  cred.CredentialBlob = reinterpret_cast<LPBYTE>(blob.data());
  cred.Persist = CRED_PERSIST_ENTERPRISE;
  cred.AttributeCount = 0;
  cred.Attributes = nullptr;
  cred.TargetAlias = nullptr;
  cred.UserName = user.data();
  BOOL ok = CredWriteW(&cred, 0);
  // The error code is read straight after the call, before the wipe below runs.
  DWORD err = ok ? 0 : GetLastError();
  // The UTF-16 copy of the secret is wiped whether or not the write succeeded.
  SecureZeroMemory(blob.data(), blob.size() * sizeof(wchar_t));
  if (!ok) throw_code(err);
}

std::optional<std::string> load_secret(const SecretEntry& entry) {
  std::wstring target = target_name(entry);
  PCREDENTIALW cred = nullptr;
  if (!CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &cred)) {
    DWORD err = GetLastError();
    // Absence is an ordinary result here rather than a NotFound error.
    if (err == ERROR_NOT_FOUND) return std::nullopt;
    throw_code(err);
  }
  DWORD size = cred->CredentialBlobSize;
  // The blob is copied out and the system's buffer wiped before CredFree returns it.
  std::vector<BYTE> bytes(cred->CredentialBlob, cred->CredentialBlob + size);
  SecureZeroMemory(cred->CredentialBlob, size);
  CredFree(cred);

  std::optional<std::string> out = narrow_blob(bytes);
  // The raw bytes are wiped; only the narrowed text survives.
  SecureZeroMemory(bytes.data(), bytes.size());
  if (!out) throw SecretStoreError(Kind::NotText, "the stored secret is not UTF-16 text");
  return out;
}

bool remove_secret(const SecretEntry& entry) {
  std::wstring target = target_name(entry);
  // Returns true when a credential was deleted, false when none existed; any other error throws.
  if (CredDeleteW(target.c_str(), CRED_TYPE_GENERIC, 0)) return true;
  DWORD err = GetLastError();
  if (err == ERROR_NOT_FOUND) return false;
  throw_code(err);
}

}  // namespace quor::platform
