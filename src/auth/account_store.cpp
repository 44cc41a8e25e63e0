// accounts.json, active_account.json and the cached active account.
#include "auth/account_store.h"

#include <system_error>

#include "auth/token_store.h"
#include "base/error.h"
#include "base/failure.h"
#include "base/fileio.h"
#include "base/json_store.h"
#include "base/paths.h"
#include "platform/file.h"
#include "util/digest.h"
#include "util/text.h"

namespace quor::auth {

namespace fs = std::filesystem;

namespace {

// accounts.json: a list whose entries may also be written in the short array form.
const base::JsonStore<std::vector<Account>>& accounts_store() {
  static const base::JsonStore<std::vector<Account>> store(
      accounts_path,
      [](const Json& j) {
        if (!j.is_array()) throw JsonError(invalid_type(j, "a sequence"));
        std::vector<Account> out;
        out.reserve(j.size());
        for (const auto& e : j) out.push_back(account_from_json(e));
        return out;
      },
      [](const std::vector<Account>& list) { return write_record_list(list); }, [] { return std::vector<Account>{}; });
  return store;
}

// active_account.json holds the active uuid as plain text.
const base::OwnedFile& active_file() {
  static const base::OwnedFile file(active_account_path);
  return file;
}

// Every account command reads, changes and rewrites both files whole; one lock across the
// cycle keeps two writers (a sign-in, a removal) from undoing each other.
base::FileLock& store_lock() { return accounts_store().lock(); }

// A folder that cannot be made shows in the write that follows, with the system's text.
void ensure_root() { platform::make_directories(base::app_root()); }

}  // namespace

fs::path accounts_path() { return base::app_root() / "accounts.json"; }
fs::path active_account_path() { return base::app_root() / "active_account.json"; }

Json account_to_json(const Account& a) { return write_record(a); }

Account account_from_json(const Json& j) {
  Account a;
  if (j.is_array()) {
    if (j.size() < 2 || j.size() > 4)
      throw JsonError("invalid length " + std::to_string(j.size()) + ", expected struct Account with 4 elements");
    a.uuid = json_as_text(j[0]);
    a.name = json_as_text(j[1]);
    a.xuid = j.size() > 2 ? json_as_text(j[2]) : "";
    a.kind = j.size() > 3 ? json_as_text(j[3]) : "online";
    return a;
  }
  return read_record<Account>(j);
}

std::vector<Account> load_accounts() { return accounts_store().load(); }

void save_accounts(const std::vector<Account>& list) {
  std::lock_guard lk(store_lock());
  ensure_root();
  accounts_store().save(list);
}

std::optional<std::string> read_active_account_id() {
  auto text = active_file().read();
  if (!text || !is_utf8(*text)) return std::nullopt;
  std::string_view s = util::trim_unicode(*text);
  while (!s.empty() && s.front() == '"') s.remove_prefix(1);
  while (!s.empty() && s.back() == '"') s.remove_suffix(1);
  if (s.empty()) return std::nullopt;
  return std::string(s);
}

void write_active_account_id(const std::string& uuid) {
  std::lock_guard lk(store_lock());
  ensure_root();
  active_file().write(uuid);
}

std::optional<Account> load_active_account() {
  auto list = load_accounts();
  if (auto id = read_active_account_id()) {
    for (auto& a : list)
      if (a.uuid == *id) return a;
  }
  if (list.empty()) return std::nullopt;
  return list.front();
}

std::optional<Account> StoredAccountSource::stored_active_account() { return load_active_account(); }

std::string StoredAccountSource::access_token(const Account& account) {
  if (account.kind != "online") return "0";
  return value_or_fallback<std::string>("no stored token: the game still starts", "0",
                                        [&] { return stored_mc_token(account.uuid); });
}

std::string offline_uuid(const std::string& name) {
  static constexpr unsigned char kOidNamespace[16] = {0x6b, 0xa7, 0xb8, 0x12, 0x9d, 0xad, 0x11, 0xd1,
                                                      0x80, 0xb4, 0x00, 0xc0, 0x4f, 0xd4, 0x30, 0xc8};
  std::string input(reinterpret_cast<const char*>(kOidNamespace), 16);
  input += "OfflinePlayer:";
  input += name;
  std::string bytes = *util::hex_decode(util::md5_hex(input));
  // Name-based version 3 in byte 6's high nibble; the variant 10 in byte 8's top two bits.
  bytes[6] = static_cast<char>((bytes[6] & 0x0f) | 0x30);
  bytes[8] = static_cast<char>((bytes[8] & 0x3f) | 0x80);
  const std::string hex = util::hex_encode(bytes);
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
         hex.substr(20, 12);
}

Account auth_offline(const std::string& name) { return Account{offline_uuid(name), name, "", "offline"}; }

void set_active_account(app::AppState& st, const Account& a) {
  std::lock_guard lk(store_lock());
  auto list = load_accounts();
  // Both files readable before either changes: an active-account file that cannot be read
  // would otherwise refuse only after the list was written.
  (void)read_active_account_id();
  bool replaced = false;
  for (auto& e : list) {
    if (e.uuid == a.uuid) {
      e = a;
      replaced = true;
      break;
    }
  }
  if (!replaced) list.push_back(a);
  save_accounts(list);
  write_active_account_id(a.uuid);
  st.set_active_account(a);
}

std::optional<Account> switch_account(app::AppState& st, const std::string& uuid) {
  std::lock_guard lk(store_lock());
  for (auto& e : load_accounts()) {
    if (e.uuid == uuid) {
      write_active_account_id(uuid);
      st.set_active_account(e);
      return e;
    }
  }
  return std::nullopt;
}

std::optional<Account> get_active_account(app::AppState& st) {
  if (auto a = st.get_active_account()) return a;
  return load_active_account();
}

std::optional<Account> logout(app::AppState& st) {
  std::optional<Account> current;
  {
    std::lock_guard lk(st.account_mu);
    current = st.active_account ? st.active_account : load_active_account();
  }
  if (!current) return std::nullopt;
  return purge_account(st, current->uuid);
}

std::optional<Account> purge_account(app::AppState& st, const std::string& uuid) {
  std::lock_guard lk(store_lock());
  // Read first: an account file that cannot be read refuses before any token is gone.
  auto list = load_accounts();
  auto active = read_active_account_id();
  for (const auto& key : {mc_token_key(uuid), msa_refresh_key(uuid)}) {
    // Offline accounts have no entries, and a store that cannot be reached must not keep
    // the player from removing the account.
    ignore_failure("remove the account's tokens", [&] { credential_delete(key); });
  }
  std::erase_if(list, [&](const Account& a) { return a.uuid == uuid; });
  save_accounts(list);
  if (active && *active == uuid) {
    if (!list.empty()) {
      write_active_account_id(list.front().uuid);
      st.set_active_account(list.front());
      return list.front();
    }
    if (auto ec = platform::remove_file(active_account_path())) throw AppError::io(ec);
    st.set_active_account(std::nullopt);
    return std::nullopt;
  }
  return st.get_active_account();
}

}  // namespace quor::auth
