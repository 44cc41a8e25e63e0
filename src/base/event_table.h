#pragma once
#include <string>

#include "base/event_payloads.h"
#include "base/events.h"
#include "base/record.h"

// The events of base/events.def as C++ types, and the one way the core sends them: an event
// that is not declared there does not compile, and its payload is its declared record.
//
//   base::emit<base::event::launch_progress>(sink, progress);
namespace quor::base {

namespace event {
#define QUOR_EVENT(id, wire, Payload, doc)      \
  struct id {                                   \
    static constexpr const char* name = (wire); \
    using payload = Payload;                    \
  };
#include "base/events.def"
#undef QUOR_EVENT
}  // namespace event

template <class T>
Json event_payload_json(const T& payload) {
  return JsonCodec<T>::write(payload);
}

template <class E>
void emit(EventSink& sink, const typename E::payload& payload) {
  sink.emit(E::name, event_payload_json(payload));
}

// An event of one request of the page (see EventSink::emit_for).
template <class E>
void emit_for(EventSink& sink, const typename E::payload& payload, const std::string& request) {
  sink.emit_for(E::name, event_payload_json(payload), request);
}

}  // namespace quor::base
