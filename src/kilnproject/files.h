#pragma once
#include <string>

// The studio's project documents on disk: saving and loading by path or through the file
// dialog (a ".kilnworks" file or a zip export holding "kilnworks-project.json"), project
// folders and files, showing a folder. Each answers its success text or throws
// AppError(Other) with its failure text. Writes go only where the path rule (paths.h) allows.
namespace quor::kilnproject {

std::string save_project_to_file(const std::string& file_path, const std::string& project_json);
std::string load_project_from_file(const std::string& file_path);
// The chosen path, or "" when the user cancelled.
std::string save_project_dialog(const std::string& project_json);
// Saves an export archive (a base64 data URL) where the user chooses; the chosen path, or ""
// when the user cancelled.
std::string save_export_dialog(const std::string& file_name, const std::string& data_url);
// The document's text, or "" when the user cancelled.
std::string load_project_dialog();
std::string create_project_directory(const std::string& project_path);
std::string write_project_file(const std::string& file_path, const std::string& content);
std::string open_file_explorer(const std::string& path);

}  // namespace quor::kilnproject
