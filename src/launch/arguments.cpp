/*
 * Builds the java command line that starts a game version and derives the account-dependent values
 * that fill its placeholders. build_arguments emits the parts in a fixed order: heap sizes,
 * natives path, the user's JVM options, the version's JVM arguments or a plain -cp, the main
 * class, game arguments, and the direct-join flag. Every version-supplied string goes through
 * substitute_placeholders, which fills ${...} names from LaunchValues one key at a time.
 * access_token_for, auth_session_for and user_type_for turn an account into the token, session and
 * user-type strings.
 */
#include "launch/arguments.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>

#include "base/build_config.h"
#include "base/failure.h"
#include "launch/common.h"
#include "launch/libraries.h"
#include "platform/process.h"

namespace quor::launch {

namespace {

// The search resumes after the inserted text, so a replacement that contains `from` is not scanned
// again and cannot loop forever.
void replace_all(std::string& s, std::string_view from, std::string_view to) {
  size_t pos = 0;
  while ((pos = s.find(from, pos)) != std::string::npos) {
    s.replace(pos, from.size(), to);
    pos += to.size();
  }
}

// Splits at Unicode white space, dropping empty pieces.
std::vector<std::string> split_unicode_ws(std::string_view s) {
  std::vector<std::string> out;
  std::string cur;
  // U8_NEXT moves i past one code point; a malformed sequence gives a negative c, which counts as
  // non-space, so its bytes stay in the piece.
  int32_t i = 0, n = static_cast<int32_t>(s.size());
  while (i < n) {
    int32_t start = i;
    UChar32 c;
    U8_NEXT(s.data(), i, n, c);
    if (c >= 0 && u_isUWhiteSpace(c)) {
      if (!cur.empty()) out.push_back(std::move(cur));
      cur.clear();
    } else {
      // The raw bytes from start to i are copied, so each piece keeps its original encoding.
      cur.append(s.substr(start, i - start));
    }
  }
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}

}  // namespace

std::string substitute_placeholders(std::string arg, const LaunchValues& v) {
  const std::string sep(1, platform::classpath_separator());
  // Keys are replaced in order over the whole string, so a value inserted early that itself
  // contains a later key, such as "${classpath}", is expanded too.
  const std::pair<std::string_view, const std::string*> table[] = {
      {"${auth_player_name}", &v.player_name},        {"${version_name}", &v.version_name},
      {"${game_directory}", &v.game_directory},       {"${assets_root}", &v.assets_root},
      {"${assets_index_name}", &v.assets_index_name}, {"${auth_uuid}", &v.auth_uuid},
      {"${auth_access_token}", &v.access_token},      {"${auth_session}", &v.auth_session},
      {"${user_properties}", &v.user_properties},     {"${game_assets}", &v.game_assets},
  };
  for (auto& [k, val] : table) replace_all(arg, k, *val);
  // Fixed values: the client id is always empty, the version type is always "release", and the
  // launcher name and version are constant.
  static const std::string empty, release = "release", launcher = "QuorLauncher", version = build::kVersion;
  replace_all(arg, "${clientid}", empty);
  replace_all(arg, "${auth_xuid}", v.xuid);
  replace_all(arg, "${user_type}", v.user_type);
  replace_all(arg, "${version_type}", release);
  replace_all(arg, "${natives_directory}", v.natives_directory);
  replace_all(arg, "${launcher_name}", launcher);
  replace_all(arg, "${launcher_version}", version);
  replace_all(arg, "${library_directory}", v.library_directory);
  replace_all(arg, "${classpath_separator}", sep);
  replace_all(arg, "${classpath}", v.classpath);
  return arg;
}

// A profile value of 0 means the profile falls back to the setting.
uint32_t memory_mb(const app::Profile& p, const app::AppConfig& cfg) { return p.ram_mb != 0 ? p.ram_mb : cfg.ram_mb; }

std::string access_token_for(const Account& a, app::AccountSource* accounts) {
  // Offline accounts, and calls without an account source, get "0" without asking for a token; for
  // an online account, "0" is also the fallback of the lookup.
  if (a.kind != "online" || !accounts) return "0";
  return value_or_fallback<std::string>("the game starts offline-style without a stored token", "0",
                                        [&] { return accounts->access_token(a); });
}

// For example, token "T" and uuid "12ab-34cd" give "token:T:12ab34cd"; any non-online account
// gives "-".
std::string auth_session_for(const Account& a, const std::string& access_token) {
  if (a.kind != "online") return "-";
  std::string plain;
  for (char c : a.uuid)
    if (c != '-') plain.push_back(c);
  return "token:" + access_token + ":" + plain;
}

std::string user_type_for(const Account& a) { return a.kind == "online" ? "msa" : "legacy"; }

std::vector<std::string> build_arguments(const VersionJson& v, const app::Profile& p, const app::AppConfig& cfg,
                                         const LaunchValues& values) {
  std::vector<std::string> args;
  // Examples: 4096 gives -Xms2048M; 600 gives max(300, 512) = 512; 300 gives min(512, 300) = 300.
  const uint32_t mem = memory_mb(p, cfg);
  // Half the memory, at least 512 MiB, but never above the maximum: the JVM refuses to
  // start when the initial heap exceeds it.
  const uint32_t initial = std::min(std::max(mem / 2, 512u), mem);
  args.push_back("-Xmx" + std::to_string(mem) + "M");
  args.push_back("-Xms" + std::to_string(initial) + "M");
  args.push_back("-Djava.library.path=" + values.natives_directory);
  // The options are split at white space with no quoting, so no single option can contain a space,
  // and no placeholders are filled in them.
  for (auto& piece : split_unicode_ws(cfg.jvm_args)) args.push_back(std::move(piece));

  const Json* arguments = find_member(v, "arguments");
  const Json* jvm = arguments ? find_member(*arguments, "jvm") : nullptr;
  // Only when the version has no jvm list are -cp and the class path added here; otherwise the
  // class path appears only if the list names it, for example through ${classpath}.
  if (jvm && jvm->is_array()) {
    for (const auto& el : *jvm) {
      if (el.is_string()) {
        args.push_back(substitute_placeholders(el.get<std::string>(), values));
      } else if (el.is_object()) {
        // Entries whose rules forbid them are skipped. A value is a string or an array of strings,
        // and non-string pieces are ignored.
        if (!rules_allow(find_member(el, "rules"))) continue;
        const Json* value = find_member(el, "value");
        if (!value) continue;
        if (value->is_string()) {
          args.push_back(substitute_placeholders(value->get<std::string>(), values));
        } else if (value->is_array()) {
          for (const auto& piece : *value)
            if (piece.is_string()) args.push_back(substitute_placeholders(piece.get<std::string>(), values));
        }
      }
    }
  } else {
    args.push_back("-cp");
    args.push_back(values.classpath);
  }

  const std::string* main_class = find_text(v, "mainClass");
  // This main class is used when the version names none.
  args.push_back(main_class ? *main_class : "net.minecraft.client.main.Main");

  const Json* game = arguments ? find_member(*arguments, "game") : nullptr;
  // Only plain strings are taken from the game list; rule-bound objects there are dropped
  // entirely, unlike in the jvm list.
  if (game && game->is_array()) {
    for (const auto& el : *game)
      if (el.is_string()) args.push_back(substitute_placeholders(el.get<std::string>(), values));
  } else if (const std::string* legacy = find_text(v, "minecraftArguments")) {
    // The legacy line is split before substitution, so a filled value that contains spaces stays a
    // single argument.
    for (auto& piece : split_unicode_ws(*legacy)) args.push_back(substitute_placeholders(piece, values));
  }

  // Direct join needs both the profile switch and a non-empty address.
  if (p.auto_join && !p.server_address.empty()) {
    args.push_back("--quickPlayMultiplayer");
    args.push_back(p.server_address);
  }
  return args;
}

}  // namespace quor::launch
