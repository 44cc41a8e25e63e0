#include "kilnproject/files.h"

#include "base/error.h"
#include "base/failure.h"
#include "base/fileio.h"
#include "base/json.h"
#include "base/safe_name.h"
#include "kilnproject/paths.h"
#include "platform/file.h"
#include "platform/file_dialog.h"
#include "platform/files.h"
#include "util/archive.h"
#include "util/text.h"

namespace quor::kilnproject {

namespace fs = std::filesystem;

namespace {

constexpr const char* kZipEntry = "kilnworks-project.json";
constexpr const char* kNotUtf8 = "stream did not contain valid UTF-8";

[[noreturn]] void fail(const std::string& text) { throw AppError::other(text); }

// The system's text of a failed write (AppError(Io) carries it as its detail).
std::string detail_of(const std::exception& e) {
  if (auto* ae = dynamic_cast<const AppError*>(&e)) return ae->detail();
  return e.what();
}

// Replaces the file whole (a temporary file renamed over it), so a failed save never leaves
// the user's project truncated. The parent folder must exist already.
void write_whole(const fs::path& p, const std::string& bytes) {
  if (p.has_parent_path() && !fs::is_directory(p.parent_path()))
    throw AppError::io(describe_error(std::make_error_code(std::errc::no_such_file_or_directory)));
  base::write_file_atomic(p, bytes);
}

// Only a regular file is read (a FIFO would hold the command until something writes into it),
// and never more than a project can be.
std::error_code read_whole(const fs::path& p, std::string& out) {
  std::error_code ec;
  auto text = base::read_file(p, ec);
  if (text) out = std::move(*text);
  return ec;
}

// Read whole as UTF-8, parse as JSON, answer the text as read.
std::string load_document(const fs::path& p) {
  std::string text;
  if (auto ec = read_whole(p, text)) fail("Fehler beim Laden: " + describe_error(ec));
  if (!util::is_valid_utf8(text)) fail(std::string("Fehler beim Laden: ") + kNotUtf8);
  try {
    (void)parse_lenient(text);  // a name given twice is the page's to settle, as before
  } catch (const JsonError& e) {
    fail(std::string("Ungültige Projektdatei: ") + e.what());
  }
  return text;
}

std::string load_zip_export(const fs::path& p) {
  std::error_code ec;
  if (platform::File::open_regular(p, ec); ec) fail("Fehler beim Öffnen: " + describe_error(ec));
  auto zip = util::ZipSource::file(p);
  std::vector<util::ArchiveEntry> entries;
  try {
    entries = util::zip_list(zip);
  } catch (const AppError& e) {
    fail("Ungültige ZIP-Datei: " + e.detail());
  }
  for (const auto& entry : entries) {
    if (entry.name != kZipEntry) continue;
    std::optional<std::string> content;
    try {
      content = util::zip_read_entry(zip, kZipEntry);
    } catch (const AppError& e) {
      fail("ZIP Fehler: " + e.detail());
    }
    if (!content || !util::is_valid_utf8(*content)) fail(std::string("Fehler beim Lesen: ") + kNotUtf8);
    return *content;
  }
  fail(
      "ZIP enthält keine Kilnworks-Projektdatei. Nur .kilnworks Dateien oder ZIP-Exporte mit eingebetteter "
      "Projektdatei werden unterstützt.");
}

// The file name a save proposes: the project's own name, so that saving a second project does
// not offer the first one's file to be overwritten; "project.kilnworks" when the document
// names nothing a file can be called.
std::string proposed_file_name(const std::string& project_json) {
  const std::string name = value_or_fallback<std::string>(
      "a document that is no JSON names no file; the plain proposal stands", "", [&] {
        const Json doc = parse_lenient(project_json);
        const auto it = doc.is_object() ? doc.find("name") : doc.end();
        return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
      });
  std::string stem;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    stem += u < 0x20 || u == 0x7f || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos ? '_' : c;
  }
  constexpr size_t kMaxStem = 200;  // room for the extension and a "(2)" the system may add
  if (stem.size() > kMaxStem) {
    stem.resize(kMaxStem);
    while (!stem.empty() && (static_cast<unsigned char>(stem.back()) & 0xC0) == 0x80) stem.pop_back();
    if (!stem.empty() && static_cast<unsigned char>(stem.back()) >= 0xC0) stem.pop_back();
  }
  const auto first = stem.find_first_not_of(" .");
  stem = first == std::string::npos ? "" : stem.substr(first, stem.find_last_not_of(" .") - first + 1);
  const std::string file = stem + ".kilnworks";
  return !stem.empty() && base::is_safe_file_name(file) ? file : "project.kilnworks";
}

platform::FileDialogRequest project_dialog(bool save) {
  platform::FileDialogRequest r;
  r.save = save;
  r.title = save ? "Projekt speichern" : "Projekt öffnen";
  r.default_name = save ? "project.kilnworks" : "";
  r.filter_name = "Kilnworks Projekt";
  r.extensions = save ? std::vector<std::string>{"kilnworks"} : std::vector<std::string>{"kilnworks", "zip"};
  return r;
}

void allow_folder_of(const std::string& chosen) {
  fs::path p = base::utf8_path(chosen);
  if (platform::is_full_path(p) && p.has_parent_path()) allow_chosen_folder(p.parent_path());
}

// write_whole, with a failure worded as the save commands report it.
void save_whole(const fs::path& path, const std::string& bytes) {
  try {
    write_whole(path, bytes);
  } catch (const std::exception& e) {
    fail("Fehler beim Speichern: " + detail_of(e));
  }
}

// Asks where to save and saves there: the chosen path, or "" when the user cancelled.
std::string save_through_dialog(const platform::FileDialogRequest& request, const std::string& bytes) {
  auto chosen = platform::show_file_dialog(request);
  if (!chosen) return "";
  allow_folder_of(*chosen);
  save_whole(base::utf8_path(*chosen), bytes);
  return *chosen;
}

}  // namespace

std::string save_project_to_file(const std::string& file_path, const std::string& project_json) {
  save_whole(require_studio_path(file_path, Lang::German, "Fehler beim Speichern: "), project_json);
  return "Projekt gespeichert: " + file_path;
}

std::string load_project_from_file(const std::string& file_path) {
  return load_document(require_studio_path(file_path, Lang::German, "Fehler beim Laden: "));
}

std::string save_project_dialog(const std::string& project_json) {
  auto request = project_dialog(true);
  request.default_name = proposed_file_name(project_json);
  return save_through_dialog(request, project_json);
}

std::string save_export_dialog(const std::string& file_name, const std::string& data_url) {
  auto bytes = util::decode_data_url(data_url);
  if (!bytes || bytes->empty()) fail("Ungültige Exportdaten");
  platform::FileDialogRequest r;
  r.save = true;
  r.title = "Mod exportieren";
  // Only the suggested name's last part: the page cannot point the dialog at a folder.
  std::string name = base::path_utf8(base::utf8_path(file_name).filename());
  r.default_name = name.empty() || name == "." || name == ".." ? "mod.zip" : name;
  r.filter_name = "ZIP-Archiv";
  r.extensions = {"zip"};
  return save_through_dialog(r, *bytes);
}

std::string load_project_dialog() {
  auto chosen = platform::show_file_dialog(project_dialog(false));
  if (!chosen) return "";
  allow_folder_of(*chosen);
  const std::string& path = *chosen;
  if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".zip") == 0) return load_zip_export(base::utf8_path(path));
  return load_document(base::utf8_path(path));
}

std::string create_project_directory(const std::string& project_path) {
  const fs::path dir = require_studio_path(project_path, Lang::English, "Failed to create directory: ");
  if (auto ec = platform::make_directories(dir)) fail("Failed to create directory: " + describe_error(ec));
  return "Created project directory: " + project_path;
}

std::string write_project_file(const std::string& file_path, const std::string& content) {
  const fs::path p = require_studio_path(file_path, Lang::English, "Failed to write file: ");
  if (p.has_parent_path())
    if (auto ec = platform::make_directories(p.parent_path()))
      fail("Failed to create parent directory: " + describe_error(ec));
  try {
    write_whole(p, content);
  } catch (const std::exception& e) {
    fail("Failed to write file: " + detail_of(e));
  }
  return "Wrote file: " + file_path;
}

std::string open_file_explorer(const std::string& path) {
  fs::path p = base::utf8_path(path);
  std::error_code ec;
  if (!platform::is_full_path(p) || !fs::is_directory(p, ec))
    fail("Failed to open file explorer: not an existing folder: " + path);
  platform::open_in_file_manager(p);
  return "Opened file explorer at: " + path;
}

}  // namespace quor::kilnproject
