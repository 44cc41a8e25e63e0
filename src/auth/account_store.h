#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/account.h"
#include "app/launch_hooks.h"
#include "app/state.h"
#include "base/json.h"

// The accounts added on this machine (accounts.json), the active one (active_account.json)
// and the cached copy in the shared state. The files hold no secret: tokens live in the
// credential store (token_store.h), keyed by the account's uuid without hyphens.
namespace quor::auth {

std::filesystem::path accounts_path();
std::filesystem::path active_account_path();

// {"uuid","name","xuid","kind"} in this order.
Json account_to_json(const Account& a);
// An object (uuid and name required, xuid "" and kind "online" by default, unknown keys
// skipped) or an array of 2..4 strings in field order. Throws JsonError ("struct Account").
Account account_from_json(const Json& j);

// A missing file, or one bad record, reads as the empty list; a file that is there but cannot
// be read throws AppError(Io) saying why, so no sign-in replaces the accounts it holds.
std::vector<Account> load_accounts();
// Rewrites accounts.json whole; a failed write throws AppError(Io) with the system's text.
void save_accounts(const std::vector<Account>& list);
// The trimmed, unquoted uuid from active_account.json; nullopt when missing or empty.
std::optional<std::string> read_active_account_id();
// Writes the uuid as plain text; a failed write throws AppError(Io).
void write_active_account_id(const std::string& uuid);

// The entry of accounts.json whose uuid active_account.json names, else the first entry,
// else none. Only reads.
std::optional<Account> load_active_account();

// What the launch asks of the accounts: the active account on disk and the stored game
// token ("0" when there is none or the credential store cannot be reached).
class StoredAccountSource : public app::AccountSource {
 public:
  std::optional<Account> stored_active_account() override;
  std::string access_token(const Account& account) override;
};

// The name-based (MD5, version 3) uuid of "OfflinePlayer:" + name under the OID namespace.
std::string offline_uuid(const std::string& name);

// Command bodies.
Account auth_offline(const std::string& name);
void set_active_account(app::AppState& st, const Account& a);
std::optional<Account> switch_account(app::AppState& st, const std::string& uuid);
std::optional<Account> get_active_account(app::AppState& st);
std::optional<Account> logout(app::AppState& st);
// Forgets the account and its tokens; returns the account active afterwards.
std::optional<Account> purge_account(app::AppState& st, const std::string& uuid);

}  // namespace quor::auth
