#include "kilnai/api.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <list>
#include <mutex>

#include "base/endpoints.h"
#include "base/error.h"
#include "base/runtime.h"
#include "kilnai/prompt.h"
#include "util/http.h"
#include "util/text.h"

namespace quor::kilnai {

namespace {

using namespace std::chrono_literals;
using SortedJson = nlohmann::json;  // std::map objects: keys in ascending byte order

constexpr const char* kMessagesUrl = "https://api.anthropic.com/v1/messages";
// An error answer's body is shown to the user; more than this is of no use to anyone.
constexpr size_t kErrorBodyCap = 64 * 1024;
// A service that thinks for a while sends only its keep-alive pings.
constexpr long kStallSecs = 300;

bool thinking_applies(const ApiRequest& r) {
  return r.model.find("haiku") == std::string::npos && (r.effort == "medium" || r.effort == "high");
}

// "data:image/png;base64,AAAA" -> image block; anything else is not a usable picture.
std::optional<SortedJson> image_block(const std::string& url) {
  if (url.rfind("data:", 0) != 0) return std::nullopt;
  size_t semi = url.find(';', 5);
  if (semi == std::string::npos || url.compare(semi + 1, 7, "base64,") != 0) return std::nullopt;
  SortedJson source = {{"type", "base64"}, {"media_type", url.substr(5, semi - 5)}, {"data", url.substr(semi + 8)}};
  return SortedJson{{"type", "image"}, {"source", std::move(source)}};
}

SortedJson current_turn(const ApiRequest& r) {
  if (!r.images || r.images->empty()) return {{"role", "user"}, {"content", r.message}};
  SortedJson blocks = SortedJson::array();
  for (const auto& url : *r.images)
    if (auto b = image_block(url)) blocks.push_back(std::move(*b));
  blocks.push_back({{"type", "text"}, {"text", r.message}});
  return {{"role", "user"}, {"content", std::move(blocks)}};
}

// A header value with a line break would let the page's text add headers of its own.
bool header_safe(const std::string& v) {
  return std::none_of(v.begin(), v.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && u != '\t') || u == 0x7f;
  });
}

bool is_anthropic(const std::optional<std::string>& provider) {
  if (!provider || provider->empty()) return true;
  return util::lower_ascii(*provider) == "anthropic";
}

// The end of a stream that the reader decided (an error event), not the transport.
struct StreamFailed : std::exception {
  const char* what() const noexcept override { return "stream ended by an error event"; }
};

struct Stream {
  std::atomic<bool> cancel{false};
  std::shared_ptr<AiEvents> events;
};

// The running HTTP answers. Never destroyed: a stream thread may still leave the list while
// the process exits.
struct Streams {
  std::mutex mu;
  std::list<std::shared_ptr<Stream>> list;
};
Streams& streams() {
  static auto* s = new Streams;
  return *s;
}

struct Start {
  bool ok = false;
  std::string error;
};

std::string status_text(long status) {
  std::string s = std::to_string(status);
  auto reason = util::reason_phrase(status);
  if (!reason.empty()) s += " " + std::string(reason);
  return s;
}

// One HTTP answer, from sending the request to its last event. The command waits for
// `started`: set once the service accepted the request, or with the failure text.
class StreamRun {
 public:
  StreamRun(std::shared_ptr<Stream> st, std::promise<Start>& started)
      : st_(std::move(st)), ev_(*st_->events), started_(started), reader_(ev_) {}

  void run(const util::HttpRequest& http) {
    try {
      util::http_request_streaming(
          http, [&](long status, const util::HttpHeaders&) { begin(status); }, [&](std::string_view c) { chunk(c); });
    } catch (const StreamFailed&) {
      ev_.done(-1);
      return;
    } catch (const AppError& e) {
      if (!transport_failed(e)) return;
    }
    finished();
  }

 private:
  bool ok() const { return status_ >= 200 && status_ <= 299; }

  void answer(Start s) {
    if (!promised_) started_.set_value(std::move(s));
    promised_ = true;
  }

  void begin(long status) {
    status_ = status;
    begun_ = true;
    if (ok()) answer({true, {}});
  }

  void chunk(std::string_view c) {
    if (!ok()) {
      error_body_.append(c.substr(0, kErrorBodyCap - std::min(kErrorBodyCap, error_body_.size())));
      return;
    }
    reader_.feed(c);
    if (reader_.failed()) throw StreamFailed();
  }

  // True when the answer still ends through finished() (an error status whose body broke off).
  bool transport_failed(const AppError& e) {
    if (util::is_cancelled_error(e)) {
      answer({false, "API Fehler: Abgebrochen"});
      ev_.done(-1);
      return false;
    }
    if (!begun_) {
      answer({false, "API Fehler: " + e.detail()});
      return false;
    }
    if (ok()) {
      // A body that breaks off is an incomplete answer, not a finished one.
      ev_.error("Stream Fehler: " + e.detail());
      ev_.done(-1);
      return false;
    }
    error_body_.clear();  // an error answer whose body broke off counts as empty
    return true;
  }

  void finished() {
    if (ok()) {
      ev_.done(0);
      return;
    }
    std::string text = "API Fehler " + status_text(status_) + ": " + util::utf8_lossy(error_body_);
    ev_.error(text);
    ev_.done(-1);
    answer({false, text});
  }

  std::shared_ptr<Stream> st_;
  AiEvents& ev_;
  std::promise<Start>& started_;
  SseReader reader_;
  bool promised_ = false;
  bool begun_ = false;
  long status_ = 0;
  std::string error_body_;
};

}  // namespace

std::string api_request_body(const ApiRequest& req, const std::string& system_prompt) {
  SortedJson messages = SortedJson::array();
  if (auto turns = parse_history(req.history))
    for (const auto& t : *turns)
      messages.push_back({{"role", t.role == "ai" ? "assistant" : "user"}, {"content", t.content}});
  messages.push_back(current_turn(req));
  SortedJson body = {{"model", req.model}, {"system", system_prompt}, {"messages", std::move(messages)}, {"stream", true}};
  if (thinking_applies(req)) {
    bool high = req.effort == "high";
    body["max_tokens"] = high ? 8192 : 6144;
    body["thinking"] = {{"type", "enabled"}, {"budget_tokens", high ? 4096 : 2048}};
  } else {
    body["max_tokens"] = 4096;
  }
  return body.dump();
}

void SseReader::feed(std::string_view chunk) {
  if (failed_) return;
  buf_.append(chunk);
  size_t start = 0;
  for (size_t nl; (nl = buf_.find('\n', std::max(start, scanned_))) != std::string::npos; start = nl + 1) {
    line(std::string_view(buf_).substr(start, nl - start));
    if (failed_) return;
  }
  buf_.erase(0, start);
  scanned_ = buf_.size();
  // One event line is a short piece of text; a line that never ends is no answer at all and
  // would otherwise be held in memory without end.
  if (buf_.size() > kMaxLineBytes) {
    events_.error("Stream Fehler: Zeile länger als " + std::to_string(kMaxLineBytes) + " Bytes");
    failed_ = true;
    buf_.clear();
  }
}

void SseReader::line(std::string_view raw) {
  // Valid lines (nearly all) are read in place; only a broken one is copied for repair.
  std::string repaired;
  if (!util::is_valid_utf8(raw)) repaired = util::utf8_lossy(raw);
  std::string_view l = util::trim_unicode(repaired.empty() ? raw : std::string_view(repaired));
  if (l.rfind("data: ", 0) != 0) return;
  std::string_view payload = l.substr(6);
  if (payload == "[DONE]") return;
  Json j;
  try {
    j = parse_lenient(payload);
  } catch (const JsonError&) {
    return;  // a line the service did not mean as JSON carries no answer text
  }
  if (!j.is_object()) return;
  const std::string type = text_or(j, "type");
  if (type == "content_block_delta") {
    if (const std::string* t = find_text(member_or_null(j, "delta"), "text")) events_.output(*t);
  } else if (type == "error") {
    // The service gave up mid-answer (overloaded, for instance): the answer is incomplete.
    const Json& e = member_or_null(j, "error");
    std::string detail = text_or(e, "type");
    if (const std::string* m = find_text(e, "message")) detail += (detail.empty() ? "" : ": ") + *m;
    events_.error("Stream Fehler: " + (detail.empty() ? std::string("unbekannter Fehler") : detail));
    failed_ = true;
  }
}

std::string send_ai_message_api(const ApiRequest& req, std::shared_ptr<base::EventSink> sink) {
  if (!is_anthropic(req.provider))
    throw AppError::other("API Fehler: Anbieter \"" + *req.provider +
                          "\" wird nicht unterstützt; KilnAI spricht nur die Anthropic-API an");
  if (!header_safe(req.api_key))
    throw AppError::other("API Fehler: ungültiger API-Schlüssel (enthält einen Zeilenumbruch oder ein Steuerzeichen)");

  std::string system_prompt = fill_context(load_prompt_template(kApiDefaultPrompt), req.context);
  util::HttpRequest http;
  http.method = "POST";
  http.url = base::endpoint_url("anthropic", kMessagesUrl);
  http.headers = {{"x-api-key", req.api_key}, {"anthropic-version", "2023-06-01"}, {"content-type", "application/json"}};
  http.body = api_request_body(req, system_prompt);
  http.exact_headers = true;
  http.credential_headers = {"x-api-key"};
  http.stall_secs = kStallSecs;

  auto st = std::make_shared<Stream>();
  st->events = std::make_shared<AiEvents>(std::move(sink), req.request);
  http.cancel = &st->cancel;
  {
    std::lock_guard lk(streams().mu);
    streams().list.push_back(st);
  }
  auto started = std::make_shared<std::promise<Start>>();
  auto fut = started->get_future();
  base::spawn_thread([http, st, started] {
    StreamRun(st, *started).run(http);
    std::lock_guard lk(streams().mu);
    streams().list.remove(st);
  });
  Start s = fut.get();
  if (!s.ok) throw AppError::other(s.error);
  return "API Streaming gestartet";
}

size_t stop_api_streams() {
  std::list<std::shared_ptr<Stream>> running;
  {
    std::lock_guard lk(streams().mu);
    // A stream that already ended, or that an earlier stop ended, is not stopped again.
    for (auto& s : streams().list)
      if (!s->events->is_done() && !s->cancel.exchange(true)) running.push_back(s);
  }
  for (auto& s : running) s->events->wait_done(kEndGrace);
  return running.size();
}

}  // namespace quor::kilnai
