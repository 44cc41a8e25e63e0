// Baseline for the window benchmark: the least a WebKitGTK program does to show a static
// local HTML page in a plain window. Prints the monotonic clock (ns) when the page has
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
  GtkWidget* view = webkit_web_view_new();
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
