// The assistant's commands as the studio page calls them.
#include "app/bridge.h"
#include "kilnai/api.h"
#include "kilnai/cli.h"
#include "kilnai/events.h"

namespace quor::kilnai {

namespace {

// The request as the page sends it; `requestId` comes back with every "ai-*" event of this answer.
struct CliArgs : CliRequest {
  std::optional<std::string> request_id;
  static constexpr auto fields() {
    return std::make_tuple(field("message", &CliArgs::message), field("context", &CliArgs::context),
                           field("history", &CliArgs::history), field("model", &CliArgs::model),
                           field("effort", &CliArgs::effort), field("images", &CliArgs::images),
                           field("requestId", &CliArgs::request_id));
  }
};

struct ApiArgs : ApiRequest {
  std::optional<std::string> request_id;
  static constexpr auto fields() {
    return std::make_tuple(field("apiKey", &ApiArgs::api_key), field("model", &ApiArgs::model),
                           field("effort", &ApiArgs::effort), field("message", &ApiArgs::message),
                           field("context", &ApiArgs::context), field("history", &ApiArgs::history),
                           field("images", &ApiArgs::images), field("provider", &ApiArgs::provider),
                           field("requestId", &ApiArgs::request_id));
  }
};

}  // namespace

void register_commands(app::Registry& r) {
  using app::Ctx;
  using app::Mode;

  // "Claude gestartet (PID: N)": the answer itself arrives as events.
  r.add("send_ai_message", Mode::Async, [](CliArgs& a, Ctx& c) -> std::string {
    a.request = request_id(a.request_id);
    return send_ai_message(a, c.events);
  });

  r.add("stop_ai_message", Mode::Async, [](app::NoArgs, Ctx&) -> std::string { return stop_ai_message(); });

  r.add("check_claude_cli", Mode::Async, [](app::NoArgs, Ctx&) -> bool { return check_claude_cli(); });

  r.add("send_ai_message_api", Mode::Async, [](ApiArgs& a, Ctx& c) -> std::string {
    a.request = request_id(a.request_id);
    return send_ai_message_api(a, c.events);
  });

  // The assistant's tool would otherwise go on answering into a closed window.
  r.add_shutdown_hook({"assistant", end_assistant_tool});
}

}  // namespace quor::kilnai
