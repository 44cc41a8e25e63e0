// The store-independent half of token storage: limits, key forms, the backend slot and the
// in-memory store used by tests.
#include "auth/token_store.h"

#include <map>
#include <mutex>

#include "base/error.h"

namespace quor::auth {

namespace {

// The Windows credential manager's limits, applied on every store so an entry that works on
// one platform works on all and a token is refused whole rather than cut short.
constexpr size_t kMaxUserName = 513;
constexpr size_t kMaxTarget = 32767;
// The secret limit is counted in UTF-16 bytes, two per code unit, so 2560 bytes allows 1280 units:
// 1280 ASCII characters pass and 1281 are refused.
constexpr size_t kMaxSecretUtf16Bytes = 2560;

[[noreturn]] void too_long(const std::string& attr, size_t limit) {
  throw AppError::keyring("Attribute '" + attr + "' is longer than platform limit of " + std::to_string(limit) + " chars");
}

[[noreturn]] void invalid(const std::string& attr, const std::string& reason) {
  throw AppError::keyring("Attribute " + attr + " is invalid: " + reason);
}

// UTF-16 code units of a UTF-8 text, or nullopt when the text is not UTF-8.
std::optional<size_t> utf16_units(std::string_view s) {
  // Each sequence is decoded by its lead byte: E2 82 AC gives len 3 and cp 0x20AC, counting one
  // unit, while a four-byte character counts two.
  size_t units = 0;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t len;
    uint32_t cp;
    if (c < 0x80) {
      len = 1, cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, cp = c & 0x07;
    } else {
      return std::nullopt;
    }
    // A multi-byte sequence cut off by the end of the text is not UTF-8.
    if (i + len > s.size()) return std::nullopt;
    for (size_t k = 1; k < len; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Indexed by sequence length, the smallest code point each length may carry; C0 80 decodes to
    // 0, below 0x80, and is refused as overlong.
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    // Code points above the Basic Multilingual Plane take a surrogate pair in UTF-16, hence two
    // units.
    units += cp >= 0x10000 ? 2 : 1;
    i += len;
  }
  return units;
}

// Guards g_backend, so a lazy creation in token_backend and a replacement in set_token_backend
// cannot interleave.
std::mutex g_backend_mu;
std::shared_ptr<TokenBackend> g_backend;

}  // namespace

bool is_utf8(std::string_view s) { return utf16_units(s).has_value(); }

void check_credential_key(const std::string& key) {
  // The store addresses entries by C strings: an embedded NUL would silently name another entry.
  if (key.find('\0') != std::string::npos) invalid("user", "contains a NUL character");
  // libsecret refuses such attribute values without saying why, and Windows cannot widen them.
  if (!is_utf8(key)) invalid("user", "not valid UTF-8");
  // The limit is compared with the UTF-8 byte count, not with characters.
  if (key.size() > kMaxUserName) too_long("user", kMaxUserName);
  // The target is the key joined to the service name, so the service name's length counts against
  // the target limit too.
  std::string target = key + "." + kServiceName;
  if (target.size() > kMaxTarget) too_long("target", kMaxTarget);
}

void check_credential_secret(const std::string& secret) {
  if (secret.find('\0') != std::string::npos) invalid("password", "contains a NUL character");
  auto units = utf16_units(secret);
  if (!units) invalid("password", "not valid UTF-8");
  // The unit count times two gives the UTF-16 byte size compared with kMaxSecretUtf16Bytes.
  if (*units * 2 > kMaxSecretUtf16Bytes) too_long("password encoded as UTF-16", kMaxSecretUtf16Bytes);
}

void set_token_backend(std::shared_ptr<TokenBackend> backend) {
  std::lock_guard lk(g_backend_mu);
  g_backend = std::move(backend);
}

std::shared_ptr<TokenBackend> token_backend() {
  std::lock_guard lk(g_backend_mu);
  // Created on first use, and again after set_token_backend(nullptr) cleared the slot.
  if (!g_backend) g_backend = make_system_backend();
  // The caller gets its own shared_ptr, so a backend replaced meanwhile stays alive until that
  // caller is done.
  return g_backend;
}

void credential_set(const std::string& key, const std::string& secret) {
  check_credential_key(key);
  check_credential_secret(secret);
  // Both checks throw before the backend is reached, so a refused key or secret leaves the store
  // untouched.
  token_backend()->set(key, secret);
}

std::optional<std::string> credential_get(const std::string& key) {
  check_credential_key(key);
  auto v = token_backend()->get(key);
  // Text read back from the store is held to the same UTF-8 rule as text written to it.
  if (v && !utf16_units(*v)) throw AppError::keyring(kNotUtf8Text);
  return v;
}

void credential_delete(const std::string& key) {
  check_credential_key(key);
  // A missing entry is an error here; callers that allow it, like store_studio_key, look the entry
  // up first.
  if (!token_backend()->remove(key)) throw AppError::keyring(kNoEntryText);
}

std::string stored_mc_token(const std::string& uuid) {
  auto v = credential_get(mc_token_key(uuid));
  if (!v) throw AppError::keyring(kNoEntryText);
  return std::move(*v);
}

std::string dashed_uuid(std::string_view id) {
  // Only a 32-character id is split; an already dashed 36-character uuid is returned as given.
  if (id.size() != 32) return std::string(id);
  for (char c : id)
    if (static_cast<unsigned char>(c) >= 0x80) return std::string(id);  // groups could split a character
  std::string out;
  out.reserve(36);
  out.append(id.substr(0, 8)).append("-");
  out.append(id.substr(8, 4)).append("-");
  out.append(id.substr(12, 4)).append("-");
  out.append(id.substr(16, 4)).append("-");
  out.append(id.substr(20, 12));
  return out;
}

// Removing every hyphen lets a dashed and an undashed uuid name the same store entry.
std::string compact_id(std::string_view uuid) {
  std::string out;
  out.reserve(uuid.size());
  for (char c : uuid)
    if (c != '-') out.push_back(c);
  return out;
}

std::string mc_token_key(std::string_view uuid) { return "mc_token:" + compact_id(uuid); }
std::string msa_refresh_key(std::string_view uuid) { return "msa_refresh:" + compact_id(uuid); }

// ---- in-memory store ----

struct MemoryTokenBackend::Impl {
  mutable std::mutex mu;
  std::map<std::string, std::string> entries;
  // While set, every set, get and remove throws this text.
  std::optional<std::string> fail;
  // Affects only set; get and remove ignore it.
  std::optional<std::string> fail_set_prefix;
};

// impl_ is a shared_ptr, so copies of a MemoryTokenBackend share one entry map, lock and failure
// settings.
std::shared_ptr<MemoryTokenBackend::Impl> MemoryTokenBackend::make_impl() { return std::make_shared<Impl>(); }

void MemoryTokenBackend::set(const std::string& key, const std::string& secret) {
  std::lock_guard lk(impl_->mu);
  // A general failure takes precedence over the prefix failure.
  if (impl_->fail) throw AppError::keyring(*impl_->fail);
  if (impl_->fail_set_prefix && key.starts_with(*impl_->fail_set_prefix))
    throw AppError::keyring("Platform secure storage failure: write refused");
  impl_->entries[key] = secret;
}

std::optional<std::string> MemoryTokenBackend::get(const std::string& key) {
  std::lock_guard lk(impl_->mu);
  if (impl_->fail) throw AppError::keyring(*impl_->fail);
  auto it = impl_->entries.find(key);
  if (it == impl_->entries.end()) return std::nullopt;
  return it->second;
}

bool MemoryTokenBackend::remove(const std::string& key) {
  std::lock_guard lk(impl_->mu);
  if (impl_->fail) throw AppError::keyring(*impl_->fail);
  // erase returns how many entries were removed, zero when the key was absent.
  return impl_->entries.erase(key) > 0;
}

size_t MemoryTokenBackend::size() const {
  std::lock_guard lk(impl_->mu);
  return impl_->entries.size();
}

// Passing nullopt clears the failure so later calls work again.
void MemoryTokenBackend::fail_with(std::optional<std::string> text) {
  std::lock_guard lk(impl_->mu);
  impl_->fail = std::move(text);
}

void MemoryTokenBackend::fail_set_for(std::string key_prefix) {
  std::lock_guard lk(impl_->mu);
  impl_->fail_set_prefix = std::move(key_prefix);
}

}  // namespace quor::auth
