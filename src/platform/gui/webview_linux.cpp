/*
 * Implements the GTK and WebKitGTK side of the shell: a process-wide queue carries work from any
 * thread onto the GTK main loop, and GtkWebWindow wraps one GtkWindow holding one WebKitWebView.
 * The view's pages are answered in memory through a private URI scheme by spec.serve, and page
 * messages through the "quor" handler by spec.on_message. Navigation, context-menu and
 * script-dialog handlers keep the page inside its origin and hand new-window requests to the
 * shell. Mouse handlers resize undecorated windows from a border band and remember presses for
 * start_drag. init must run before create, and the window's methods belong to the thread that
 * created it. show_file_dialog drives a toolkit file chooser and reports the choice
 * asynchronously.
 */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/gui/webview.h"
#include "platform/ico.h"

namespace quor::platform::gui {

// ---------------------------------------------------------------------------------------
// Event loop and the queue to the window thread.

namespace {

// Guards both g_queue and g_drain_scheduled, since post runs on any thread while drain_queue runs
// on the GTK main thread.
std::mutex g_queue_mu;
std::deque<std::function<void()>> g_queue;
// True while an idle source is registered that has not yet found the queue empty, so at most one
// drainer exists and posted functions run in one sequence.
bool g_drain_scheduled = false;

// Clears the flag and removes the source under the same lock that post takes: a concurrent post
// either lands in the queue before the emptiness check and is run here, or sees the flag false and
// schedules a fresh source.
gboolean drain_queue(gpointer) {
  // Take one batch at a time so work queued while a function runs keeps its place behind it.
  for (;;) {
    // The batch is swapped out so each function runs without the lock held; a function that calls
    // post would otherwise block on the non-recursive mutex.
    std::deque<std::function<void()>> batch;
    {
      std::lock_guard lk(g_queue_mu);
      if (g_queue.empty()) {
        g_drain_scheduled = false;
        return G_SOURCE_REMOVE;
      }
      batch.swap(g_queue);
    }
    // Example: the queue holds A and B, and A posts C. The swap takes A and B, C lands in g_queue
    // with the flag still set so no second source is added, and the next pass runs C after B.
    for (auto& fn : batch) fn();
  }
}

}  // namespace

// No argv is passed, so no GTK options are read from the command line. The fallback text covers
// both a missing GError and an empty message.
bool init(std::string& error) {
  GError* err = nullptr;
  if (!gtk_init_with_args(nullptr, nullptr, nullptr, nullptr, nullptr, &err)) {
    error = err ? err->message : "cannot open display";
    if (err) g_error_free(err);
    if (error.empty()) error = "cannot open display";
    return false;
  }
  return true;
}

void run() { gtk_main(); }

// Outside a running gtk_main (before run, or after it returned) gtk_main_level is 0 and the call
// does nothing.
void quit() {
  if (gtk_main_level() > 0) gtk_main_quit();
}

void post(std::function<void()> fn) {
  std::lock_guard lk(g_queue_mu);
  g_queue.push_back(std::move(fn));
  if (!g_drain_scheduled) {
    g_drain_scheduled = true;
    // High-idle priority puts the queued functions ahead of lower-priority idle work on the main
    // loop.
    g_idle_add_full(G_PRIORITY_HIGH_IDLE, drain_queue, nullptr, nullptr);
  }
}

// ---------------------------------------------------------------------------------------
// The window.

namespace {

constexpr int kResizeBand = 6;  // pixels at the border that resize an undecorated window

// Every signal handler and the scheme handler get the raw this with no destroy notify, so the
// object has to stay alive while its widgets can still emit; create hands out the shared_ptr that
// keeps it alive.
class GtkWebWindow final : public WebWindow {
 public:
  explicit GtkWebWindow(WebWindowSpec spec) : spec_(std::move(spec)) {
    origin_ = spec_.scheme + "://" + spec_.host;
    build();
  }

  // Drops only the icon references this object took in load_image; the list handed to the window
  // holds its own.
  ~GtkWebWindow() override {
    if (big_icon_) g_object_unref(big_icon_);
    if (small_icon_) g_object_unref(small_icon_);
  }

  std::string label() const override { return spec_.label; }

  // The null checks on window_ here and below make every call a no-op once on_destroy has run.
  void minimize() override {
    if (window_) gtk_window_iconify(window_);
  }
  // The one request that may come from another thread: the self-updater ends the launcher
  // from its task once the new version has been started.
  void close() override {
    // owner_ is the thread that constructed the window; from any other thread the request is
    // reposted to the window thread and handled there.
    if (std::this_thread::get_id() != owner_) {
      post([this] { close(); });
      return;
    }
    // Closes as a user's close request would; the destroy that follows reaches on_destroy and
    // on_closed.
    if (window_) gtk_window_close(window_);
  }
  std::optional<bool> is_maximized() override {
    if (!window_) return std::nullopt;
    return bool(gtk_window_is_maximized(window_));
  }
  void maximize() override {
    if (window_) gtk_window_maximize(window_);
  }
  void unmaximize() override {
    if (window_) gtk_window_unmaximize(window_);
  }
  void hide() override {
    if (window_) gtk_widget_hide(GTK_WIDGET(window_));
  }
  void show() override {
    if (!window_) return;
    gtk_widget_show(GTK_WIDGET(window_));
    gtk_window_present(window_);
  }

  // A cached pixbuf is replaced only when the new image decoded, so a broken entry keeps the
  // previous icon. The big icon is 256 pixels, the small one the menu icon size.
  void set_icons_from_file(const std::filesystem::path& icon_file) override {
    if (!window_) return;
    gchar* bytes = nullptr;
    gsize len = 0;
    if (!g_file_get_contents(icon_file.c_str(), &bytes, &len, nullptr)) return;
    std::string data(bytes, len);
    g_free(bytes);
    auto images = ico_images(data);
    // Stays 16 when the menu size cannot be looked up.
    gint small_size = 16, h = 16;
    gtk_icon_size_lookup(GTK_ICON_SIZE_MENU, &small_size, &h);
    if (GdkPixbuf* big = load_image(ico_pick(images, 256), 256)) {
      if (big_icon_) g_object_unref(big_icon_);
      big_icon_ = big;
    }
    if (GdkPixbuf* small = load_image(ico_pick(images, small_size), small_size)) {
      if (small_icon_) g_object_unref(small_icon_);
      small_icon_ = small;
    }
    GList* list = nullptr;
    if (big_icon_) list = g_list_append(list, big_icon_);
    if (small_icon_) list = g_list_append(list, small_icon_);
    if (list) gtk_window_set_icon_list(window_, list);
    // Frees only the list cells; the pixbufs remain owned by big_icon_ and small_icon_.
    g_list_free(list);
  }

  void set_program_icons() override {
    if (!window_) return;
    // The desktop's icon theme holds the installed application's icon under its identifier.
    if (gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), "com.quorsys.quorlauncher"))
      gtk_window_set_icon_name(window_, "com.quorsys.quorlauncher");
  }

  void* native_handle() override { return window_; }

  void load(std::string_view path) override {
    std::string uri = origin_ + std::string(path);
    webkit_web_view_load_uri(view_, uri.c_str());
  }

  // With no callback the script's result and any error are discarded; the view is skipped once it
  // is gone.
  void run_script(const std::string& js) override {
    if (view_)
      webkit_web_view_evaluate_javascript(view_, js.c_str(), gssize(js.size()), nullptr, nullptr, nullptr, nullptr, nullptr);
  }

  // Uses the press remembered by on_button_press. press_button_ is cleared first, so a second
  // request for the same press does nothing, as does one after the button was released.
  void start_drag() override {
    if (!window_ || press_button_ == 0) return;
    int button = press_button_;
    press_button_ = 0;
    gtk_window_begin_move_drag(window_, button, press_x_, press_y_, press_time_);
  }

  std::pair<int, int> size() override {
    int w = 0, h = 0;
    if (window_) gtk_window_get_size(window_, &w, &h);
    return {w, h};
  }
  std::pair<int, int> position() override {
    int x = 0, y = 0;
    if (window_) gtk_window_get_position(window_, &x, &y);
    return {x, y};
  }
  void resize(int width, int height) override {
    if (window_) gtk_window_resize(window_, width, height);
  }

  void call_async(const std::string& body, std::function<void(bool, std::string)> done) override {
    // The C callback carries only a gpointer, so done moves to the heap; the callback's unique_ptr
    // frees it on every path. The lambda has no captures, so it converts to a plain function
    // pointer.
    auto* holder = new std::function<void(bool, std::string)>(std::move(done));
    webkit_web_view_call_async_javascript_function(
        view_, body.c_str(), gssize(body.size()), nullptr, nullptr, nullptr, nullptr,
        [](GObject* src, GAsyncResult* res, gpointer data) {
          std::unique_ptr<std::function<void(bool, std::string)>> cb(
              static_cast<std::function<void(bool, std::string)>*>(data));
          GError* err = nullptr;
          JSCValue* v = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(src), res, &err);
          if (!v) {
            std::string msg = err ? err->message : "script failed";
            if (err) g_error_free(err);
            (*cb)(false, msg);
            return;
          }
          // An undefined result is reported as "null", the same as a JSON null.
          std::string json = "null";
          if (!jsc_value_is_undefined(v)) {
            char* s = jsc_value_to_json(v, 0);
            if (s) {
              json = s;
              g_free(s);
            }
          }
          g_object_unref(v);
          (*cb)(true, json);
        },
        holder);
  }

  // Same heap carrier as call_async. The path is copied as a narrow string for cairo; a failed
  // snapshot or failed PNG write both give done(false), and the error detail is dropped.
  void snapshot_png(const std::filesystem::path& file, std::function<void(bool)> done) override {
    struct Job {
      std::string file;
      std::function<void(bool)> done;
    };
    auto* job = new Job{file.string(), std::move(done)};
    webkit_web_view_get_snapshot(
        view_, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
        [](GObject* src, GAsyncResult* res, gpointer data) {
          std::unique_ptr<Job> job(static_cast<Job*>(data));
          cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(src), res, nullptr);
          bool ok = surface && cairo_surface_write_to_png(surface, job->file.c_str()) == CAIRO_STATUS_SUCCESS;
          if (surface) cairo_surface_destroy(surface);
          job->done(ok);
        },
        job);
  }

 private:
  void build() {
    // The dark preference is set on the default GtkSettings, so it reaches every window of the
    // process, not just this one.
    if (spec_.dark) g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", TRUE, nullptr);

    std::string data_dir = spec_.data_dir.string(), cache_dir = spec_.cache_dir.string();
    // An empty directory becomes nullptr, leaving WebKit's own location for that data.
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new("base-data-directory",
                                                                     data_dir.empty() ? nullptr : data_dir.c_str(),
                                                                     "base-cache-directory",
                                                                     cache_dir.empty() ? nullptr : cache_dir.c_str(), nullptr);
    context_ = webkit_web_context_new_with_website_data_manager(data);
    // The context keeps its own reference to the data manager, so the local one is dropped.
    g_object_unref(data);
    // Every request under the scheme reaches on_scheme_request with this as its data; no destroy
    // notify is given.
    webkit_web_context_register_uri_scheme(context_, spec_.scheme.c_str(), &GtkWebWindow::on_scheme_request, this, nullptr);
    // Secure: local storage, crypto and fetch behave as on https; CORS-enabled: the page's
    // module scripts (fetched in CORS mode) load from the own origin.
    WebKitSecurityManager* sec = webkit_web_context_get_security_manager(context_);
    webkit_security_manager_register_uri_scheme_as_secure(sec, spec_.scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(sec, spec_.scheme.c_str());

    WebKitUserContentManager* ucm = webkit_user_content_manager_new();
    // Registered with a reply, so the page's postMessage on this handler returns a promise that
    // settles when on_script_message's reply is returned.
    webkit_user_content_manager_register_script_message_handler_with_reply(ucm, "quor", nullptr);
    g_signal_connect(ucm, "script-message-with-reply-received::quor", G_CALLBACK(&GtkWebWindow::on_script_message), this);

    // The view holds its own reference to the content manager, so the local one is released right
    // after.
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "user-content-manager", ucm, nullptr));
    g_object_unref(ucm);
    WebKitSettings* settings = webkit_web_view_get_settings(view_);
    // No inspector, no script-opened windows, and no cross-file access for file URLs.
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, spec_.console_to_stdout);
    webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
    // The hardware-acceleration policy stays WebKit's own: the studio draws on canvases and
    // with WebGL, and animated or scrolled layers need the compositor to stay smooth.

    g_signal_connect(view_, "load-changed", G_CALLBACK(&GtkWebWindow::on_load_changed), this);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(&GtkWebWindow::on_decide_policy), this);
    g_signal_connect(view_, "context-menu", G_CALLBACK(&GtkWebWindow::on_context_menu), this);
    g_signal_connect(view_, "script-dialog", G_CALLBACK(&GtkWebWindow::on_script_dialog), this);
    // The mouse handlers sit on the view, which is the window's only child, so event coordinates
    // are measured against the window's size in edge_at.
    g_signal_connect(view_, "button-press-event", G_CALLBACK(&GtkWebWindow::on_button_press), this);
    g_signal_connect(view_, "button-release-event", G_CALLBACK(&GtkWebWindow::on_button_release), this);
    g_signal_connect(view_, "motion-notify-event", G_CALLBACK(&GtkWebWindow::on_motion), this);

    window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(window_, spec_.title.c_str());
    gtk_window_set_default_size(window_, spec_.width, spec_.height);
    // A minimum is set only when either side is positive; the other side stays 0 in the zeroed
    // geometry.
    if (spec_.min_width > 0 || spec_.min_height > 0) {
      GdkGeometry geo{};
      geo.min_width = spec_.min_width;
      geo.min_height = spec_.min_height;
      gtk_window_set_geometry_hints(window_, nullptr, &geo, GDK_HINT_MIN_SIZE);
    }
    gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(window_, TRUE);
    gtk_window_set_decorated(window_, spec_.decorated);
    apply_background();
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    // The window is shown last, after the view is added and the destroy handler connected.
    g_signal_connect(window_, "destroy", G_CALLBACK(&GtkWebWindow::on_destroy), this);
    gtk_widget_show_all(GTK_WIDGET(window_));
    gtk_window_present(window_);
  }

  // Paints the window and the web view in the spec's colour before any page content.
  void apply_background() {
    GdkRGBA rgba;
    // An empty or unparsable colour leaves both the view and the window in the toolkit's colours.
    if (spec_.background.empty() || !gdk_rgba_parse(&rgba, spec_.background.c_str())) return;
    webkit_web_view_set_background_color(view_, &rgba);
    GtkCssProvider* css = gtk_css_provider_new();
    // The rule goes to this window's style context only, at application priority, so it overrides
    // the theme's window background.
    const std::string rule = "window, window.background { background-color: " + spec_.background + "; }";
    if (gtk_css_provider_load_from_data(css, rule.c_str(), -1, nullptr))
      gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(window_)), GTK_STYLE_PROVIDER(css),
                                     GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
  }

  bool own_origin(const char* uri) const {
    if (!uri) return false;
    std::string_view u(uri);
    return u.size() > origin_.size() && u.substr(0, origin_.size()) == origin_ && u[origin_.size()] == '/';
  }

  // Returns a new reference or null. An image already size by size is reused with a fresh
  // reference; any other size is scaled bilinearly to size by size.
  GdkPixbuf* load_image(const IcoImage* img, int size) {
    if (!img) return nullptr;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    GdkPixbuf* out = nullptr;
    if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(img->data.data()), img->data.size(), nullptr) &&
        gdk_pixbuf_loader_close(loader, nullptr)) {
      if (GdkPixbuf* p = gdk_pixbuf_loader_get_pixbuf(loader)) {
        out = (gdk_pixbuf_get_width(p) == size && gdk_pixbuf_get_height(p) == size)
                  ? GDK_PIXBUF(g_object_ref(p))
                  : gdk_pixbuf_scale_simple(p, size, size, GDK_INTERP_BILINEAR);
      }
    } else {
      // The loader is closed on the failure path too before it is released.
      gdk_pixbuf_loader_close(loader, nullptr);
    }
    g_object_unref(loader);
    return out;
  }

  static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self_ptr) {
    auto* self = static_cast<GtkWebWindow*>(self_ptr);
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    Response r;
    // A request outside the origin, or one with no serve function, gets 404 with an empty body.
    if (!self->own_origin(uri)) {
      r.status = 404;
    } else {
      const char* path = webkit_uri_scheme_request_get_path(request);
      // An empty request path is served as "/".
      r = self->spec_.serve ? self->spec_.serve(path && *path ? path : "/") : Response{404, {}, {}, {}};
    }
    // A response without a type is sent as UTF-8 plain text.
    if (r.content_type.empty()) r.content_type = "text/plain; charset=utf-8";
    // The body is copied into GBytes, so the stream does not depend on r once this function
    // returns.
    GBytes* bytes = g_bytes_new(r.body.data(), r.body.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    g_bytes_unref(bytes);
    WebKitURISchemeResponse* resp = webkit_uri_scheme_response_new(stream, gint64(r.body.size()));
    g_object_unref(stream);
    // Only 200 and 404 get a reason phrase; any other status is passed with none.
    webkit_uri_scheme_response_set_status(resp, guint(r.status),
                                          r.status == 200   ? "OK"
                                          : r.status == 404 ? "Not Found"
                                                            : nullptr);
    webkit_uri_scheme_response_set_content_type(resp, r.content_type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_replace(headers, "Content-Type", r.content_type.c_str());
    for (auto& [k, v] : r.headers) soup_message_headers_append(headers, k.c_str(), v.c_str());
    webkit_uri_scheme_response_set_http_headers(resp, headers);  // takes ownership
    webkit_uri_scheme_request_finish_with_response(request, resp);
    g_object_unref(resp);
  }

  // The check looks at the view's current address, not at the frame that posted. Returning TRUE in
  // every branch tells WebKit this handler answers the message.
  static gboolean on_script_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                    gpointer self_ptr) {
    auto* self = static_cast<GtkWebWindow*>(self_ptr);
    JSCContext* ctx = jsc_value_get_context(value);
    auto answer_now = [reply, ctx](const std::string& json) {
      JSCValue* v = jsc_value_new_from_json(ctx, json.c_str());
      webkit_script_message_reply_return_value(reply, v);
      g_object_unref(v);
    };
    // Only the program's own page may reach the core; a foreign page (which navigation
    // policy should already keep out) is answered with a refusal.
    if (!self->own_origin(webkit_web_view_get_uri(self->view_)) || !self->spec_.on_message) {
      answer_now(R"({"error":"Aufruf von fremder Seite abgelehnt"})");
      return TRUE;
    }
    char* text = jsc_value_to_json(value, 0);
    // A value that cannot be turned into JSON reaches on_message as "null".
    std::string message = text ? text : "null";
    g_free(text);
    // The reply and the JS context stay referenced until the reply function runs, which may be
    // later; that function drops both, so it must run exactly once.
    webkit_script_message_reply_ref(reply);
    g_object_ref(ctx);
    self->spec_.on_message(std::move(message), [reply, ctx](const std::string& json) {
      JSCValue* v = jsc_value_new_from_json(ctx, json.c_str());
      // Reply text that is not valid JSON reaches the page as null.
      if (!v) v = jsc_value_new_null(ctx);
      webkit_script_message_reply_return_value(reply, v);
      g_object_unref(v);
      webkit_script_message_reply_unref(reply);
      g_object_unref(ctx);
    });
    return TRUE;
  }

  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self_ptr) {
    auto* self = static_cast<GtkWebWindow*>(self_ptr);
    // Fires on every finished load, reloads included.
    if (event == WEBKIT_LOAD_FINISHED && self->spec_.on_load_finished) self->spec_.on_load_finished();
  }

  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self_ptr) {
    auto* self = static_cast<GtkWebWindow*>(self_ptr);
    // Response decisions (what to do with a received document) are always accepted; only
    // navigation and new-window decisions are filtered.
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
      webkit_policy_decision_use(decision);
      return TRUE;
    }
    auto* nav_decision = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nav_decision);
    WebKitURIRequest* req = webkit_navigation_action_get_request(action);
    const char* uri_c = webkit_uri_request_get_uri(req);
    std::string uri = uri_c ? uri_c : "";
    bool new_window = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
    guint mods = webkit_navigation_action_get_modifiers(action);
    bool link = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
    if (link && (mods & (GDK_CONTROL_MASK | GDK_SHIFT_MASK))) new_window = true;

    if (new_window) {
      webkit_policy_decision_ignore(decision);
      if (self->spec_.on_new_window) self->spec_.on_new_window(uri);
      return TRUE;
    }
    // Frames may start empty; every other address must be the program's own.
    if (self->own_origin(uri.c_str()) || uri == "about:blank" || uri == "about:srcdoc")
      webkit_policy_decision_use(decision);
    else
      webkit_policy_decision_ignore(decision);
    return TRUE;
  }

  // The page is an application, not a browser tab: only the editing and copy entries stay;
  // navigation, reloading and downloads are not offered.
  static gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer) {
    static const WebKitContextMenuAction kKeep[] = {
        WEBKIT_CONTEXT_MENU_ACTION_COPY,           WEBKIT_CONTEXT_MENU_ACTION_CUT,
        WEBKIT_CONTEXT_MENU_ACTION_PASTE,          WEBKIT_CONTEXT_MENU_ACTION_DELETE,
        WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL,     WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT,
        WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS,  WEBKIT_CONTEXT_MENU_ACTION_UNICODE,
        WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS, WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING,
        WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING,
    };
    // Iterates a copy because removing an item changes the menu's own list.
    GList* items = g_list_copy(webkit_context_menu_get_items(menu));
    for (GList* l = items; l; l = l->next) {
      auto* item = WEBKIT_CONTEXT_MENU_ITEM(l->data);
      if (webkit_context_menu_item_is_separator(item)) continue;
      auto action = webkit_context_menu_item_get_stock_action(item);
      bool keep = false;
      // Linear check against the eleven kept actions.
      for (auto k : kKeep) keep = keep || action == k;
      if (!keep) webkit_context_menu_remove(menu, item);
    }
    g_list_free(items);
    // Separators alone make no menu.
    bool any = false;
    for (GList* l = webkit_context_menu_get_items(menu); l; l = l->next)
      any = any || !webkit_context_menu_item_is_separator(WEBKIT_CONTEXT_MENU_ITEM(l->data));
    return any ? FALSE : TRUE;
  }

  // Alerts and confirms become modal GTK message boxes titled like the window; other dialog types
  // return FALSE and get WebKit's default handling.
  static gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self_ptr) {
    auto* self = static_cast<GtkWebWindow*>(self_ptr);
    auto kind = webkit_script_dialog_get_dialog_type(dialog);
    if (kind != WEBKIT_SCRIPT_DIALOG_ALERT && kind != WEBKIT_SCRIPT_DIALOG_CONFIRM) return FALSE;
    GtkWidget* box = gtk_message_dialog_new(self->window_, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                            kind == WEBKIT_SCRIPT_DIALOG_ALERT ? GTK_MESSAGE_INFO : GTK_MESSAGE_QUESTION,
                                            kind == WEBKIT_SCRIPT_DIALOG_ALERT ? GTK_BUTTONS_OK : GTK_BUTTONS_OK_CANCEL,
                                            "%s", webkit_script_dialog_get_message(dialog));
    gtk_window_set_title(GTK_WINDOW(box), self->spec_.title.c_str());
    // gtk_dialog_run spins a nested main loop, so queued functions and other events keep running
    // while the box is open.
    int rc = gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    if (kind == WEBKIT_SCRIPT_DIALOG_CONFIRM) webkit_script_dialog_confirm_set_confirmed(dialog, rc == GTK_RESPONSE_OK);
    return TRUE;
  }

  // The border band of an undecorated window, as the edge the window system resizes from.
  std::optional<GdkWindowEdge> edge_at(double x, double y) {
    if (spec_.decorated || !window_ || gtk_window_is_maximized(window_)) return std::nullopt;
    int w = 0, h = 0;
    gtk_window_get_size(window_, &w, &h);
    bool l = x < kResizeBand, r = x >= w - kResizeBand, t = y < kResizeBand, b = y >= h - kResizeBand;
    if (t && l) return GDK_WINDOW_EDGE_NORTH_WEST;
    if (t && r) return GDK_WINDOW_EDGE_NORTH_EAST;
    if (b && l) return GDK_WINDOW_EDGE_SOUTH_WEST;
    if (b && r) return GDK_WINDOW_EDGE_SOUTH_EAST;
    if (t) return GDK_WINDOW_EDGE_NORTH;
    if (b) return GDK_WINDOW_EDGE_SOUTH;
    if (l) return GDK_WINDOW_EDGE_WEST;
    if (r) return GDK_WINDOW_EDGE_EAST;
    return std::nullopt;
  }

  static gboolean on_button_press(GtkWidget*, GdkEventButton* ev, gpointer self_ptr) {
    auto* self = static_cast<GtkWebWindow*>(self_ptr);
    // Double and triple clicks arrive as separate event types and go straight to the page
    // untouched.
    if (ev->type != GDK_BUTTON_PRESS) return FALSE;
    if (ev->button == 1) {
      if (auto edge = self->edge_at(ev->x, ev->y)) {
        // Only the left button in the band starts a resize; returning TRUE keeps that press from
        // reaching the page.
        gtk_window_begin_resize_drag(self->window_, *edge, int(ev->button), int(ev->x_root), int(ev->y_root), ev->time);
        return TRUE;
      }
    }
    // Remembered for start_drag: the page asks to move the window only after it has seen
    // this press, and the window system needs the press's own button, place and time.
    self->press_button_ = int(ev->button);
    self->press_x_ = int(ev->x_root);
    self->press_y_ = int(ev->y_root);
    self->press_time_ = ev->time;
    // Returning FALSE lets the page see the press as usual.
    return FALSE;
  }

  static gboolean on_button_release(GtkWidget*, GdkEventButton*, gpointer self_ptr) {
    static_cast<GtkWebWindow*>(self_ptr)->press_button_ = 0;
    return FALSE;
  }

  // edge_cursor_ records that this handler set the cursor, so it resets the cursor only on leaving
  // the band and otherwise leaves WebKit's cursor alone.
  static gboolean on_motion(GtkWidget* widget, GdkEventMotion* ev, gpointer self_ptr) {
    auto* self = static_cast<GtkWebWindow*>(self_ptr);
    auto edge = self->edge_at(ev->x, ev->y);
    if (!edge && !self->edge_cursor_) return FALSE;
    GdkWindow* gw = gtk_widget_get_window(widget);
    if (!edge) {
      self->edge_cursor_ = false;
      gdk_window_set_cursor(gw, nullptr);
      return FALSE;
    }
    // The names are indexed by the GdkWindowEdge value, whose order runs north-west, north,
    // north-east, west, east, south-west, south, south-east.
    static const char* names[] = {"nw-resize", "n-resize",  "ne-resize", "w-resize",
                                  "e-resize",  "sw-resize", "s-resize",  "se-resize"};
    GdkCursor* c = gdk_cursor_new_from_name(gtk_widget_get_display(widget), names[int(*edge)]);
    gdk_window_set_cursor(gw, c);
    if (c) g_object_unref(c);
    self->edge_cursor_ = true;
    // TRUE inside the band keeps the page from handling the motion and replacing the resize
    // cursor.
    return TRUE;
  }

  static void on_destroy(GtkWidget*, gpointer self_ptr) {
    auto* self = static_cast<GtkWebWindow*>(self_ptr);
    // Pointers are cleared before on_closed runs, so any call it makes on this window is already a
    // no-op.
    self->window_ = nullptr;
    self->view_ = nullptr;
    if (self->spec_.on_closed) self->spec_.on_closed();
  }

  WebWindowSpec spec_;
  // Initialised during construction, so it is the thread that called create.
  std::thread::id owner_ = std::this_thread::get_id();
  std::string origin_;
  WebKitWebContext* context_ = nullptr;
  WebKitWebView* view_ = nullptr;
  GtkWindow* window_ = nullptr;
  GdkPixbuf* big_icon_ = nullptr;
  GdkPixbuf* small_icon_ = nullptr;
  // press_button_ 0 means no press is pending for start_drag.
  int press_button_ = 0, press_x_ = 0, press_y_ = 0;
  guint32 press_time_ = 0;
  bool edge_cursor_ = false;
};

}  // namespace

std::shared_ptr<WebWindow> WebWindow::create(WebWindowSpec spec) {
  // The scheme is required because both the origin and the scheme registration in build are made
  // from it.
  if (spec.scheme.empty()) throw std::runtime_error("no scheme for the pages");
  return std::make_shared<GtkWebWindow>(std::move(spec));
}

// ---------------------------------------------------------------------------------------
// File dialogs.

namespace {

// GTK's patterns compare case-sensitively; "PNG" and "png" must both match.
std::string any_case_pattern(const std::string& ext) {
  // Example: "png" gives "*.[pP][nN][gG]"; "tar.gz" gives "*.[tT][aA][rR].[gG][zZ]". Glob
  // characters are bracketed so they match themselves, and digits pass through unchanged.
  if (ext == "*") return "*";
  std::string p = "*.";
  for (char c : ext) {
    if (g_ascii_isalpha(c)) {
      p += '[';
      p += char(g_ascii_tolower(c));
      p += char(g_ascii_toupper(c));
      p += ']';
    } else if (c == '[' || c == ']' || c == '*' || c == '?') {
      p += '[';
      p += c;
      p += ']';
    } else {
      p += c;
    }
  }
  return p;
}

}  // namespace

void show_file_dialog(WebWindow* parent, const FileDialogSpec& spec, std::function<void(std::optional<std::string>)> done) {
  // A parent that is already gone yields a null handle, giving an unparented dialog.
  GtkWindow* parent_window = parent ? static_cast<GtkWindow*>(parent->native_handle()) : nullptr;
  // save wins over directory when both are set.
  GtkFileChooserAction action = spec.save        ? GTK_FILE_CHOOSER_ACTION_SAVE
                                : spec.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                 : GTK_FILE_CHOOSER_ACTION_OPEN;
  GtkFileChooserNative* dlg = gtk_file_chooser_native_new(spec.title.c_str(), parent_window, action, nullptr, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dlg);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dlg), TRUE);
  gtk_file_chooser_set_select_multiple(chooser, FALSE);
  // The toolkit asks before the chosen file is overwritten.
  if (spec.save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  // Filters are only added when picking files; a folder chooser gets none.
  if (!spec.directory) {
    for (auto& f : spec.filters) {
      GtkFileFilter* filter = gtk_file_filter_new();
      gtk_file_filter_set_name(filter, f.name.c_str());
      for (auto& e : f.extensions) gtk_file_filter_add_pattern(filter, any_case_pattern(e).c_str());
      gtk_file_chooser_add_filter(chooser, filter);
    }
  }
  // Without a folder the toolkit opens the process's working folder, which has nothing to do
  // with the player's files.
  bool placed = false;
  if (!spec.default_path.empty()) {
    std::filesystem::path p(spec.default_path);
    std::error_code ec;
    // Only a whole path names a folder: a relative one would be read from the working folder.
    if (spec.save) {
      // Example: "/home/p/worlds/backup.zip" opens in worlds with "backup.zip" filled in; a bare
      // "backup.zip" sets only the name and the folder comes from spec.folder.
      if (p.is_absolute() && std::filesystem::is_directory(p.parent_path(), ec))
        placed = gtk_file_chooser_set_current_folder(chooser, p.parent_path().c_str());
      gtk_file_chooser_set_current_name(chooser, p.filename().c_str());
    } else if (p.is_absolute() && std::filesystem::is_directory(p, ec)) {
      placed = gtk_file_chooser_set_current_folder(chooser, p.c_str());
    }
  }
  // The fallback folder's result is not checked; the toolkit's own choice applies if it fails.
  if (!placed && !spec.folder.empty()) gtk_file_chooser_set_current_folder(chooser, spec.folder.c_str());
  auto* holder = new std::function<void(std::optional<std::string>)>(std::move(done));
  // The unary + turns the captureless lambda into a function pointer for G_CALLBACK. The handler
  // is the only owner of both the dialog and done: it releases the dialog and frees the callback
  // after one response.
  g_signal_connect(dlg, "response", G_CALLBACK(+[](GtkNativeDialog* d, gint response, gpointer data) {
                     std::unique_ptr<std::function<void(std::optional<std::string>)>> cb(
                         static_cast<std::function<void(std::optional<std::string>)>*>(data));
                     std::optional<std::string> chosen;
                     if (response == GTK_RESPONSE_ACCEPT) {
                       // A chosen item without a local file name leaves chosen empty, which
                       // reaches done the same as a cancel.
                       if (gchar* f = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(d))) {
                         chosen = f;
                         g_free(f);
                       }
                     }
                     g_object_unref(d);
                     (*cb)(chosen);
                   }),
                   holder);
  // Returns at once; done runs later from the main loop when the player answers.
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dlg));
}

}  // namespace quor::platform::gui
