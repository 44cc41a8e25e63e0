// Baseline for the window benchmark: the least a WebKitGTK program set up like the launcher's
// window does to run the launcher's own page up to its first answer. It serves a built page
// folder (web/launcher/dist, the bytes the launcher embeds) from a private scheme as the
// launcher does, takes the page's messages on the same handler and answers each at once with
// a null result. Prints the monotonic clock (ns) at the first answer, then ends (or, with
// --stay, keeps running for a memory reading). So the two programs differ in their shell and
// core, not in the page: the same scripts are fetched, compiled and run before the first call.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <ctime>
#include <string>

namespace {

bool stay = false;
bool answered = false;
std::string root;

const char* content_type(const std::string& path) {
  auto ends = [&path](const char* ext) {
    const std::string e(ext);
    return path.size() >= e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0;
  };
  if (ends(".html")) return "text/html; charset=utf-8";
  if (ends(".js")) return "text/javascript; charset=utf-8";
  if (ends(".css")) return "text/css; charset=utf-8";
  if (ends(".svg")) return "image/svg+xml";
  if (ends(".webp")) return "image/webp";
  if (ends(".woff2")) return "font/woff2";
  return "application/octet-stream";
}

// Files of the page folder; ".." never reaches a file outside it.
void on_request(WebKitURISchemeRequest* request, gpointer) {
  std::string path = webkit_uri_scheme_request_get_path(request);
  if (path.empty() || path == "/") path = "/index.html";
  gchar* body = nullptr;
  gsize size = 0;
  if (path.find("..") != std::string::npos || !g_file_get_contents((root + path).c_str(), &body, &size, nullptr)) {
    GError* e = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
    webkit_uri_scheme_request_finish_error(request, e);
    g_error_free(e);
    return;
  }
  GInputStream* stream = g_memory_input_stream_new_from_data(body, gssize(size), g_free);
  WebKitURISchemeResponse* resp = webkit_uri_scheme_response_new(stream, gint64(size));
  webkit_uri_scheme_response_set_content_type(resp, content_type(path));
  webkit_uri_scheme_request_finish_with_response(request, resp);
  g_object_unref(resp);
  g_object_unref(stream);
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer) {
  JSCValue* answer = jsc_value_new_from_json(jsc_value_get_context(value), R"({"ok":null})");
  webkit_script_message_reply_return_value(reply, answer);
  g_object_unref(answer);
  if (!answered) {
    answered = true;
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    std::printf("first_reply_ns %lld\n", (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec);
    std::fflush(stdout);
    if (!stay) gtk_main_quit();
  }
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bare_webview PAGE_FOLDER [--stay]\n");
    return 2;
  }
  root = argv[1];
  stay = argc > 2 && std::string(argv[2]) == "--stay";
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1180, 760);
  // The launcher's own settings, so the comparison is of the programs and not of the setup: a
  // data manager with its folders, a private secure scheme for the page, a content manager
  // with a message handler answering replies, the same web-view settings (hardware
  // acceleration left at WebKit's default) and background.
  const char* tmp = g_get_tmp_dir();
  std::string data_dir = std::string(tmp) + "/bare-webview-data", cache_dir = std::string(tmp) + "/bare-webview-cache";
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new("base-data-directory", data_dir.c_str(),
                                                                   "base-cache-directory", cache_dir.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  webkit_web_context_register_uri_scheme(context, "bench", &on_request, nullptr, nullptr);
  WebKitSecurityManager* sec = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(sec, "bench");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(sec, "bench");
  WebKitUserContentManager* ucm = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(ucm, "quor", nullptr);
  g_signal_connect(ucm, "script-message-with-reply-received::quor", G_CALLBACK(&on_message), nullptr);
  GtkWidget* view = GTK_WIDGET(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", ucm, nullptr));
  WebKitSettings* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view));
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, FALSE);
  webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
  GdkRGBA background;
  gdk_rgba_parse(&background, "#0a0c14");
  webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(view), &background);
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bench://page/index.html");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
