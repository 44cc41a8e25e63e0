// Baseline for the window benchmark: the least a WebKitGTK program set up like the launcher's
// window does to show a static local HTML page. Prints the monotonic clock (ns) when the page has
// finished loading, then ends (or, with --stay, keeps running for a memory reading).
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <ctime>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bare_webview FILE.html [--stay]\n");
    return 2;
  }
  static bool stay = argc > 2 && std::string(argv[2]) == "--stay";
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1180, 760);
  // The launcher's own settings, so the comparison is of the pages and not of the setup:
  // a data manager with its folders, a content manager with a message handler, the same
  // web-view settings (hardware acceleration left at WebKit's default) and background.
  const char* tmp = g_get_tmp_dir();
  std::string data_dir = std::string(tmp) + "/bare-webview-data", cache_dir = std::string(tmp) + "/bare-webview-cache";
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new("base-data-directory", data_dir.c_str(),
                                                                   "base-cache-directory", cache_dir.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  WebKitUserContentManager* ucm = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(ucm, "bench", nullptr);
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
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent ev, gpointer) {
                     if (ev != WEBKIT_LOAD_FINISHED) return;
                     timespec ts{};
                     clock_gettime(CLOCK_MONOTONIC, &ts);
                     std::printf("loaded_ns %lld\n", (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec);
                     std::fflush(stdout);
                     if (!stay) gtk_main_quit();
                   }),
                   nullptr);
  gchar* uri = g_filename_to_uri(argv[1], nullptr, nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri);
  g_free(uri);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
