/*
 * Sends launch progress events and wraps event sinks around a launch. ProfileEvents writes the
 * profile id into each launch_progress payload and passes every other event on untouched.
 * HeldEvents queues events until release() sends them in their order, then passes later ones
 * straight through. The one mutex shared by release and pass_or_hold keeps that order.
 */
#include "launch/progress.h"

#include "base/event_table.h"
#include "base/failure.h"

namespace quor::launch {

void emit_launch_progress(base::EventSink& events, const std::string& stage, uint64_t current, uint64_t total,
                          const std::string& detail) {
  base::LaunchProgress p;
  p.current = current;
  p.detail = detail;
  p.stage = stage;
  p.total = total;
  ignore_failure("progress is only shown; a page that cannot take it must not stop the launch",
                 [&] { base::emit<base::event::launch_progress>(events, p); });
}

ProfileEvents::ProfileEvents(std::shared_ptr<base::EventSink> inner, std::string profile_id)
    : inner_(std::move(inner)), profile_id_(std::move(profile_id)) {}

void ProfileEvents::emit(const std::string& name, const Json& payload) {
  // A progress payload is read back into a record and written again, so any profile_id it already
  // carried is replaced by this sink's.
  if (name != base::event::launch_progress::name) return inner_->emit(name, payload);
  auto p = read_record<base::LaunchProgress>(payload);
  p.profile_id = profile_id_;
  inner_->emit(name, write_record(p));
}

void ProfileEvents::emit_for(const std::string& name, const Json& payload, const std::string& request) {
  // Goes straight through: only emit writes in the profile id.
  inner_->emit_for(name, payload, request);
}

HeldEvents::HeldEvents(std::shared_ptr<base::EventSink> inner) : inner_(std::move(inner)) {}

void HeldEvents::emit(const std::string& name, const Json& payload) { pass_or_hold(name, payload, nullptr); }

void HeldEvents::emit_for(const std::string& name, const Json& payload, const std::string& request) {
  pass_or_hold(name, payload, &request);
}

void HeldEvents::release() {
  // Under the lock, so an event sent meanwhile waits for the held ones to go first.
  std::lock_guard lk(mu_);
  released_ = true;
  for (const auto& e : held_) send(e.name, e.payload, e.request ? &*e.request : nullptr);
  held_.clear();
}

void HeldEvents::pass_or_hold(const std::string& name, const Json& payload, const std::string* request) {
  std::lock_guard lk(mu_);
  // Once released, events still go out under the lock, in the order they arrive.
  if (released_) return send(name, payload, request);
  // The request is copied because the caller's string may be gone by the time release() sends it.
  held_.push_back({name, payload, request ? std::optional<std::string>(*request) : std::nullopt});
}

void HeldEvents::send(const std::string& name, const Json& payload, const std::string* request) {
  if (request) return inner_->emit_for(name, payload, *request);
  inner_->emit(name, payload);
}

}  // namespace quor::launch
