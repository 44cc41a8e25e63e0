#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/events.h"
#include "base/json.h"

namespace quor::launch {

// Sends "launch://progress". Emission is best effort: a sink that fails is ignored.
void emit_launch_progress(base::EventSink& events, const std::string& stage, uint64_t current, uint64_t total,
                          const std::string& detail);

// The events of one profile's launch: its "launch://progress" names the profile
// ("profile_id"), whichever step sent it (a loader installer, a sync before the launch); every
// other event passes unchanged.
class ProfileEvents : public base::EventSink {
 public:
  ProfileEvents(std::shared_ptr<base::EventSink> inner, std::string profile_id);
  void emit(const std::string& name, const Json& payload) override;
  void emit_for(const std::string& name, const Json& payload, const std::string& request) override;

 private:
  std::shared_ptr<base::EventSink> inner_;
  std::string profile_id_;
};

// Events of the stages that run while Java is still being looked up, held back until it is
// settled, so the page sees them in the launch's order: any "java" events first.
class HeldEvents : public base::EventSink {
 public:
  explicit HeldEvents(std::shared_ptr<base::EventSink> inner);
  void emit(const std::string& name, const Json& payload) override;
  void emit_for(const std::string& name, const Json& payload, const std::string& request) override;
  // Sends what was held, in order, and passes every later event straight on.
  void release();

 private:
  struct Held {
    std::string name;
    Json payload;
    std::optional<std::string> request;
  };
  void pass_or_hold(const std::string& name, const Json& payload, const std::string* request);
  void send(const std::string& name, const Json& payload, const std::string* request);

  std::shared_ptr<base::EventSink> inner_;
  std::mutex mu_;
  std::vector<Held> held_;
  bool released_ = false;
};

}  // namespace quor::launch
