// The assistant's commands as the studio page calls them.
#include "app/bridge.h"
#include "kilnai/api.h"
#include "kilnai/cli.h"

namespace quor::kilnai {

void register_commands(app::Registry& r) {
  r.add("send_ai_message", app::Mode::Async,
        {app::arg::text("message"), app::arg::text("context"), app::arg::opt_text("history"), app::arg::opt_text("model"),
         app::arg::opt_text("effort"), app::arg::opt_texts("images"), app::arg::opt_text("requestId")},
        [](app::Args& a, app::Ctx& c) -> Json {
          CliRequest req;
          req.message = a.text("message");
          req.context = a.text("context");
          req.history = a.opt_text("history");
          req.model = a.opt_text("model");
          req.effort = a.opt_text("effort");
          req.images = a.opt_texts("images");
          req.request = request_id(a.opt_text("requestId"));
          return send_ai_message(req, c.events);
        });

  r.add("stop_ai_message", app::Mode::Async, {}, [](app::Args&, app::Ctx&) -> Json { return stop_ai_message(); });

  r.add("check_claude_cli", app::Mode::Async, {}, [](app::Args&, app::Ctx&) -> Json { return check_claude_cli(); });

  r.add("send_ai_message_api", app::Mode::Async,
        {app::arg::text("apiKey"), app::arg::text("model"), app::arg::opt_text("effort"), app::arg::text("message"),
         app::arg::text("context"), app::arg::opt_text("history"), app::arg::opt_texts("images"),
         app::arg::opt_text("provider"), app::arg::opt_text("requestId")},
        [](app::Args& a, app::Ctx& c) -> Json {
          ApiRequest req;
          req.api_key = a.text("apiKey");
          req.model = a.text("model");
          req.effort = a.opt_text("effort");
          req.message = a.text("message");
          req.context = a.text("context");
          req.history = a.opt_text("history");
          req.images = a.opt_texts("images");
          req.provider = a.opt_text("provider");
          req.request = request_id(a.opt_text("requestId"));
          return send_ai_message_api(req, c.events);
        });

  // The assistant's tool would otherwise go on answering into a closed window.
  r.add_shutdown_hook({"assistant", end_assistant_tool});
}

}  // namespace quor::kilnai
