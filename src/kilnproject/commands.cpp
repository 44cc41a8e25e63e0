// The studio's project file commands as the page calls them.
#include "app/args.h"
#include "app/bridge.h"
#include "base/error.h"
#include "base/runtime.h"
#include "kilnproject/files.h"

namespace quor::kilnproject {

namespace {
// A dialog waits on the window thread's answer: it runs on the blocking pool. A failure of
// that task itself (not of the file work) is reported as such.
template <class F>
std::string on_blocking_pool(F&& body) {
  try {
    return base::run_blocking(std::forward<F>(body));
  } catch (const AppError&) {
    throw;
  } catch (const std::exception& e) {
    throw AppError::other(std::string("Thread error: ") + e.what());
  }
}

struct SaveFileArgs {
  std::string file_path;
  std::string project_json;
  static constexpr auto fields() {
    return std::make_tuple(field("filePath", &SaveFileArgs::file_path), field("projectJson", &SaveFileArgs::project_json));
  }
};

struct FilePathArgs {
  std::string file_path;
  static constexpr auto fields() { return std::make_tuple(field("filePath", &FilePathArgs::file_path)); }
};

struct SaveDialogArgs {
  std::string project_json;
  static constexpr auto fields() { return std::make_tuple(field("projectJson", &SaveDialogArgs::project_json)); }
};

struct ExportDialogArgs {
  std::string file_name;
  std::string data_url;
  static constexpr auto fields() {
    return std::make_tuple(field("fileName", &ExportDialogArgs::file_name), field("dataUrl", &ExportDialogArgs::data_url));
  }
};

struct WriteFileArgs {
  std::string file_path;
  std::string content;
  static constexpr auto fields() {
    return std::make_tuple(field("filePath", &WriteFileArgs::file_path), field("content", &WriteFileArgs::content));
  }
};

struct PathArgs {
  std::string path;
  static constexpr auto fields() { return std::make_tuple(field("path", &PathArgs::path)); }
};
}  // namespace

void register_commands(app::Registry& r) {
  using app::Ctx;
  using app::Mode;
  // The documents are bound by moving them out of the call; the bodies move them on.
  r.add("save_project_to_file", Mode::Async,
        [](const SaveFileArgs& a, Ctx&) -> std::string { return save_project_to_file(a.file_path, a.project_json); });
  // The file's text, the document as it was saved.
  r.add("load_project_from_file", Mode::Async,
        [](const FilePathArgs& a, Ctx&) -> std::string { return load_project_from_file(a.file_path); });
  // The chosen file's path; empty when the dialog was cancelled.
  r.add("save_project_dialog", Mode::Async, [](SaveDialogArgs& a, Ctx&) -> std::string {
    return on_blocking_pool([doc = std::move(a.project_json)] { return save_project_dialog(doc); });
  });
  // The chosen file's path; empty when the dialog was cancelled.
  r.add("save_export_dialog", Mode::Async, [](ExportDialogArgs& a, Ctx&) -> std::string {
    return on_blocking_pool([name = a.file_name, data = std::move(a.data_url)] { return save_export_dialog(name, data); });
  });
  // The chosen document's text; empty when the dialog was cancelled.
  r.add("load_project_dialog", Mode::Async,
        [](app::NoArgs, Ctx&) -> std::string { return on_blocking_pool([] { return load_project_dialog(); }); });
  r.add("create_project_directory", Mode::Async,
        [](const app::ProjectPathArgs& a, Ctx&) -> std::string { return create_project_directory(a.project_path); });
  r.add("write_project_file", Mode::Async,
        [](const WriteFileArgs& a, Ctx&) -> std::string { return write_project_file(a.file_path, a.content); });
  r.add("open_file_explorer", Mode::Async, [](const PathArgs& a, Ctx&) -> std::string { return open_file_explorer(a.path); });
}

}  // namespace quor::kilnproject
