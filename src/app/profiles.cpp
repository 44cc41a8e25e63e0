#include "app/profiles.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <random>
#include <set>

#include "base/error.h"
#include "base/fileio.h"
#include "base/paths.h"
#include "platform/files.h"
#include "util/file_names.h"
#include "util/text.h"

namespace quor::app {

namespace fs = std::filesystem;

const LoaderInfo& loader_info(Loader l) {
  for (const auto& info : kLoaders)
    if (info.loader == l) return info;
  return kLoaders[0];
}

const char* loader_name(Loader l) { return loader_info(l).name; }

std::optional<Loader> loader_from_name(std::string_view name) {
  for (const auto& info : kLoaders)
    if (name == info.name) return info.loader;
  return std::nullopt;
}

Loader loader_from_json(const Json& v) {
  std::string name;
  if (v.is_string()) {
    name = v.get<std::string>();
  } else if (v.is_object() && v.size() == 1 && v.begin().value().is_null()) {
    name = v.begin().key();
  } else {
    throw JsonError(invalid_type(v, "enum Loader"));
  }
  if (auto l = loader_from_name(name)) return *l;
  std::vector<std::string> expected;
  for (const auto& info : kLoaders) expected.push_back("`" + std::string(info.name) + "`");
  throw JsonError("unknown variant `" + name + "`, expected one of " + util::join(expected, ", "));
}

Profile default_profile() { return Profile{}; }

Json profile_to_json(const Profile& p) { return write_record(p); }

Profile profile_from_json(const Json& j) { return read_record<Profile>(j); }

fs::path profiles_path() { return base::app_root() / "profiles.json"; }

const base::JsonStore<std::vector<Profile>>& profiles_store() {
  static const auto store = base::record_list_store<Profile>(profiles_path);
  return store;
}

base::FileLock& profiles_lock() { return profiles_store().lock(); }

std::vector<Profile> load_profiles() { return profiles_store().load(); }

void save_profiles(const std::vector<Profile>& list) {
  base::ensure_dirs();
  profiles_store().save(list);
}

Profile find_profile(const std::string& id) {
  for (auto& p : load_profiles())
    if (p.id == id) return p;
  throw AppError::not_found("Profil " + id);
}

fs::path instance_dir(const std::string& profile_id) {
  std::string name = profile_id;
  bool stored = false;
  for (auto& p : load_profiles())
    if (p.id == profile_id) {
      if (!p.folder.empty()) name = p.folder;
      stored = true;
      break;
    }
  // A stored profile keeps the folder it has, also one an older build named before the rule
  // for new names ("a:b", "nul"): the rule decides what is created, not what may be used.
  const bool usable = base::is_safe_file_name(name) || (stored && base::is_reachable_file_name(name));
  if (!usable) throw AppError::not_found("Ungültiger Dateiname");
  return base::instances_dir() / base::utf8_path(name);
}

namespace {
bool is_white(UChar32 c) { return u_hasBinaryProperty(c, UCHAR_WHITE_SPACE); }
bool is_alnum(UChar32 c) {
  if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return true;
  auto t = u_charType(c);
  return t == U_DECIMAL_DIGIT_NUMBER || t == U_LETTER_NUMBER || t == U_OTHER_NUMBER;
}

void append_utf8(std::string& out, UChar32 c) {
  char buf[4];
  int32_t n = 0;
  UBool err = false;
  U8_APPEND(buf, n, 4, c, err);
  if (!err) out.append(buf, n);
}

void trim(std::string& t, char ch) {
  size_t b = t.find_first_not_of(ch);
  if (b == std::string::npos) {
    t.clear();
    return;
  }
  size_t e = t.find_last_not_of(ch);
  t = t.substr(b, e - b + 1);
}

// Cuts a folder name to kMaxFolderBaseUnits UTF-16 units at the last character boundary
// (grapheme cluster, as ICU finds it) that fits, so no letter loses its accent and no
// sequence is split. Blanks and dots a cut leaves at the end go too: Windows drops them.
std::string cut_folder_base(const std::string& base) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(base);
  if (u.length() <= static_cast<int32_t>(kMaxFolderBaseUnits)) return base;
  const int32_t limit = static_cast<int32_t>(kMaxFolderBaseUnits);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> chars(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  int32_t cut = limit;
  if (U_SUCCESS(status) && chars) {
    chars->setText(u);
    // The last boundary before limit + 1, which may be limit itself. (Asking about limit
    // would round an offset inside a surrogate pair down first and lose a character.)
    cut = chars->preceding(limit + 1);
    if (cut <= 0) cut = limit;  // icu::BreakIterator::DONE is -1
  }
  // Without the iterator (or a single giant cluster) the cut still keeps surrogate pairs whole.
  if (cut == limit && U16_IS_LEAD(u.charAt(cut - 1))) --cut;
  std::string out;
  u.tempSubString(0, cut).toUTF8String(out);
  while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
  return out;
}
}  // namespace

std::string instance_folder_name(const std::string& name, const std::vector<Profile>& list, const std::string& own_id) {
  // 1. keep letters, digits and "-_.() ", other white space becomes a blank, drop the rest.
  std::string kept;
  const auto* s = reinterpret_cast<const uint8_t*>(name.data());
  int32_t len = static_cast<int32_t>(name.size()), i = 0;
  while (i < len) {
    UChar32 c;
    U8_NEXT(s, i, len, c);
    if (c < 0) continue;  // ill-formed byte: dropped
    if (is_alnum(c) || c == '-' || c == '_' || c == '.' || c == '(' || c == ')' || c == ' ')
      append_utf8(kept, c);
    else if (is_white(c))
      kept.push_back(' ');
  }
  // 2. trim blanks, then dots, then blanks again.
  trim(kept, ' ');
  trim(kept, '.');
  trim(kept, ' ');
  // 3. collapse runs of blanks.
  std::string base;
  for (char c : kept)
    if (!(c == ' ' && !base.empty() && base.back() == ' ')) base.push_back(c);
  // 4. keep it short enough for every file system and for the game's paths below it.
  base = cut_folder_base(base);
  if (base.empty()) base = "Profil";
  // A device name ("con", "nul.txt") can be no folder on Windows; a prefix keeps it readable.
  if (!base::is_safe_file_name(base)) base = "_" + base;

  std::set<std::string> taken;
  for (const auto& p : list)
    if (p.id != own_id && !p.folder.empty()) taken.insert(util::lower_unicode(p.folder));
  auto inst = base::instances_dir();
  for (uint64_t n = 0;; ++n) {
    std::string cand = n == 0 ? base : base + " (" + std::to_string(n) + ")";
    std::error_code ec;
    if (taken.count(util::lower_unicode(cand)) || fs::exists(fs::symlink_status(inst / base::utf8_path(cand), ec))) continue;
    return cand;
  }
}

std::string new_uuid_v4() {
  // The system's random source (getrandom here, the OS provider on Windows) behind the
  // standard device, so the same code serves every OS.
  std::random_device rd;
  uint8_t b[16];
  for (size_t i = 0; i < sizeof b; i += 4) {
    const uint32_t r = rd();
    for (size_t k = 0; k < 4; ++k) b[i + k] = static_cast<uint8_t>(r >> (8 * k));
  }
  b[6] = (b[6] & 0x0f) | 0x40;
  b[8] = (b[8] & 0x3f) | 0x80;
  const std::string hex = util::hex_encode(std::string_view(reinterpret_cast<const char*>(b), sizeof b));
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
         hex.substr(20, 12);
}

std::string format_rfc3339(int64_t secs, uint32_t nanos) {
  // Civil date and time from the calendar arithmetic of <chrono>: no C library call that
  // differs by OS (gmtime_r is POSIX, gmtime_s Windows).
  using namespace std::chrono;
  const sys_seconds tp{seconds{secs}};
  const auto day = floor<days>(tp);
  const year_month_day ymd{day};
  const hh_mm_ss hms{tp - day};
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), static_cast<int>(hms.hours().count()),
                static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()));
  std::string out = buf;
  if (nanos != 0) {
    char frac[16];
    if (nanos % 1000000 == 0)
      std::snprintf(frac, sizeof frac, ".%03u", nanos / 1000000);
    else if (nanos % 1000 == 0)
      std::snprintf(frac, sizeof frac, ".%06u", nanos / 1000);
    else
      std::snprintf(frac, sizeof frac, ".%09u", nanos);
    out += frac;
  }
  return out + "+00:00";
}

std::string now_rfc3339() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
  return format_rfc3339(ns / 1000000000, static_cast<uint32_t>(ns % 1000000000));
}

namespace {
// A folder sent with a profile: one that is no plain folder name counts as not sent (empty);
// two profiles never share a folder, so one that another profile uses is numbered like a
// taken name.
void settle_sent_folder(Profile& p, const std::vector<Profile>& list) {
  if (!p.folder.empty() && !base::is_safe_file_name(p.folder)) p.folder.clear();
  if (p.folder.empty()) return;
  auto lf = util::lower_unicode(p.folder);
  for (const auto& o : list)
    if (o.id != p.id && !o.folder.empty() && util::lower_unicode(o.folder) == lf) {
      p.folder = instance_folder_name(p.folder, list, p.id);
      return;
    }
}
}  // namespace

Json check_profile_fields(const Json& fields) {
  if (!fields.is_object()) throw JsonError(invalid_type(fields, "a map of profile fields"));
  Json whole = profile_to_json(default_profile());
  for (const auto& [key, value] : fields.items()) {
    if (!whole.contains(key)) throw JsonError("unknown field `" + key + "`");
    whole[key] = value;
  }
  (void)profile_from_json(whole);  // each value by the record's own rules
  return fields;
}

Profile update_profile_fields(const std::string& id, const Json& fields) {
  check_profile_fields(fields);
  return update_profiles([&](std::vector<Profile>& list) {
    auto it = std::find_if(list.begin(), list.end(), [&](const Profile& o) { return o.id == id; });
    if (it == list.end()) throw AppError::not_found("Profil " + id);
    Json whole = profile_to_json(*it);
    for (const auto& [key, value] : fields.items()) whole[key] = value;
    Profile p;
    try {
      p = profile_from_json(whole);
    } catch (const JsonError& e) {
      throw AppError::json(e.what());  // checked above; kept for a record that grows a rule
    }
    p.id = id;  // the identity is never a field to change
    settle_sent_folder(p, list);
    if (p.folder.empty()) p.folder = it->folder;
    *it = p;
    return p;
  });
}

Profile save_profile(Profile p) {
  return update_profiles([&](std::vector<Profile>& list) {
    settle_sent_folder(p, list);
    if (!p.id.empty()) {
      auto it = std::find_if(list.begin(), list.end(), [&](const Profile& o) { return o.id == p.id; });
      if (p.folder.empty()) {
        if (it != list.end() && !it->folder.empty())
          p.folder = it->folder;
        else
          p.folder = instance_folder_name(p.name, list, p.id);
      }
      if (it != list.end())
        *it = p;
      else
        list.push_back(p);
    } else {
      p.id = new_uuid_v4();
      p.created_at = now_rfc3339();
      if (p.folder.empty()) p.folder = instance_folder_name(p.name, list, p.id);
      list.push_back(p);
    }
    return p;
  });
}

namespace {

// The folder name a profile's instance folder has.
std::string folder_name_of(const Profile& p) { return p.folder.empty() ? p.id : p.folder; }

// True when `dir` is the instance folder of a profile of `list`: by name as the file system
// compares names ("survival world" is "Survival World" on Windows), or as the same folder on
// disk (a case-insensitive folder elsewhere, a link).
bool belongs_to_a_profile(const fs::path& dir, const std::vector<Profile>& list) {
  const std::string name = base::path_utf8(dir.filename());
  for (const auto& p : list) {
    const std::string other = folder_name_of(p);
    if (util::same_file_name(name, other)) return true;
    std::error_code ec;
    if (base::is_reachable_file_name(other) && fs::equivalent(dir, base::instances_dir() / base::utf8_path(other), ec))
      return true;
  }
  return false;
}

// Puts a folder moved aside back under its name after a later step failed. When even that
// fails, the folder stays where it was moved, and the text says where.
std::string put_back(const fs::path& aside, const fs::path& dir) {
  if (!platform::rename_no_replace(aside, dir)) return "";
  return " Der Ordner liegt jetzt unter " + base::path_utf8(aside) + ".";
}

}  // namespace

void delete_profile(const std::string& id) {
  std::lock_guard lk(profiles_lock());
  const fs::path dir = instance_dir(id);
  const std::vector<Profile> before = load_profiles();
  std::vector<Profile> after;
  for (const auto& p : before)
    if (p.id != id) after.push_back(p);
  std::error_code ec;
  const bool there = platform::entry_kind(dir, ec).has_value();
  if (ec) throw AppError::io(describe_error(ec) + " (" + base::path_utf8(dir) + ")");
  if (!there || belongs_to_a_profile(dir, after)) {
    save_profiles(after);
    return;
  }
  // The folder is moved aside first: on Windows that fails as a whole while a program (the
  // game, an editor) holds a file in it open, and nothing is lost. Only then does the record
  // go, and the folder after it; a folder that cannot be removed completely takes its place
  // again, with its record, so the answer never says "deleted" while the folder stays.
  const fs::path aside = base::instances_dir() / base::utf8_path(".deleting-" + new_uuid_v4().substr(0, 8));
  const std::string in_use =
      ". Der Profilordner " + base::path_utf8(dir) +
      " lässt sich nicht entfernen (hält ein Programm eine Datei darin offen?); Profil und Ordner bleiben.";
  if (auto err = platform::rename_no_replace(dir, aside)) throw AppError::io(describe_error(err) + in_use);
  try {
    save_profiles(after);
  } catch (const AppError& e) {
    throw AppError(e.kind(), e.detail() + put_back(aside, dir));
  }
  fs::path failed;
  if (auto err = platform::remove_tree(aside, &failed)) {
    const std::string where = base::path_utf8(failed == aside ? dir : dir / failed.lexically_relative(aside));
    std::string note = put_back(aside, dir);
    save_profiles(before);
    throw AppError::io(describe_error(err) + " (" + where + ")" + in_use + note);
  }
}

}  // namespace quor::app
