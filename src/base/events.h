#pragma once
#include <string>

#include "base/json.h"

namespace quor::app {

// Where the core's events go: the window delivers them to every page, the headless tool
// prints them. Must be callable from any thread; events of one thread keep their order.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void emit(const std::string& name, const Json& payload) = 0;
};

// Drops every event (commands run from places that have no front end).
class NullSink : public EventSink {
 public:
  void emit(const std::string&, const Json&) override {}
};

}  // namespace quor::app
