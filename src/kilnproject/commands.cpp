// The studio's project file commands as the page calls them.
#include "app/bridge.h"
#include "base/error.h"
#include "base/runtime.h"
#include "kilnproject/files.h"

namespace quor::kilnproject {

namespace {
// A dialog waits on the window thread's answer: it runs on the blocking pool. A failure of
// that task itself (not of the file work) is reported as such.
template <class F>
Json on_blocking_pool(F&& body) {
  try {
    return base::run_blocking(std::forward<F>(body));
  } catch (const AppError&) {
    throw;
  } catch (const std::exception& e) {
    throw AppError::other(std::string("Thread error: ") + e.what());
  }
}
}  // namespace

void register_commands(app::Registry& r) {
  r.add("save_project_to_file", app::Mode::Async, {app::arg::text("filePath"), app::arg::text("projectJson")},
        [](app::Args& a, app::Ctx&) -> Json {
          std::string path = a.text("filePath");
          return save_project_to_file(path, a.take_text("projectJson"));
        });
  r.add("load_project_from_file", app::Mode::Async, {app::arg::text("filePath")},
        [](app::Args& a, app::Ctx&) -> Json { return load_project_from_file(a.text("filePath")); });
  r.add("save_project_dialog", app::Mode::Async, {app::arg::text("projectJson")}, [](app::Args& a, app::Ctx&) -> Json {
    std::string doc = a.take_text("projectJson");
    return on_blocking_pool([doc = std::move(doc)] { return save_project_dialog(doc); });
  });
  r.add("save_export_dialog", app::Mode::Async, {app::arg::text("fileName"), app::arg::text("dataUrl")},
        [](app::Args& a, app::Ctx&) -> Json {
          std::string name = a.text("fileName");
          std::string data = a.take_text("dataUrl");
          return on_blocking_pool([name, data = std::move(data)] { return save_export_dialog(name, data); });
        });
  r.add("load_project_dialog", app::Mode::Async, {},
        [](app::Args&, app::Ctx&) -> Json { return on_blocking_pool([] { return load_project_dialog(); }); });
  r.add("create_project_directory", app::Mode::Async, {app::arg::text("projectPath")},
        [](app::Args& a, app::Ctx&) -> Json { return create_project_directory(a.text("projectPath")); });
  r.add("write_project_file", app::Mode::Async, {app::arg::text("filePath"), app::arg::text("content")},
        [](app::Args& a, app::Ctx&) -> Json {
          std::string path = a.text("filePath");
          return write_project_file(path, a.text("content"));
        });
  r.add("open_file_explorer", app::Mode::Async, {app::arg::text("path")},
        [](app::Args& a, app::Ctx&) -> Json { return open_file_explorer(a.text("path")); });
}

}  // namespace quor::kilnproject
