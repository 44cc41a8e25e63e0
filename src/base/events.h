#pragma once
#include <string>

#include "base/json.h"

namespace quor::base {

// Where the core's events go: the window delivers them to every page, the headless tool
// prints them. Must be callable from any thread; events of one thread keep their order.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void emit(const std::string& name, const Json& payload) = 0;
  // An event that belongs to one request of the page (an assistant answer, say). The id
  // travels in the envelope beside the payload (see event_envelope), so a page that does not
  // read it sees the plain event; sinks without an envelope drop it.
  virtual void emit_for(const std::string& name, const Json& payload, const std::string& request) { emit(name, payload); }
};

// What a page receives for one event: {"event": NAME, "payload": PAYLOAD} and, for an event
// of a request, "request": ID after them.
inline Json event_envelope(const std::string& name, const Json& payload, const std::string* request = nullptr) {
  Json e = Json::object();
  e["event"] = name;
  e["payload"] = payload;
  if (request) e["request"] = *request;
  return e;
}

// Drops every event (commands run from places that have no front end).
class NullSink : public EventSink {
 public:
  void emit(const std::string&, const Json&) override {}
};

}  // namespace quor::base
