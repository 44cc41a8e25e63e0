#pragma once
// What a development run's end means to the modder. Gradle's own lines stay in the studio's
// log as details; the end gets one sentence in the studio's language: the game ended, or the
// run stopped before the game started, with what went wrong (from the lines seen) and where
// the generated project lies, so it can be opened or built by hand.
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace quor::kilnrun {

class RunOutcome {
 public:
  explicit RunOutcome(std::string project_path) : project_(std::move(project_path)) {}

  // Each output line of the run, in order (either stream).
  void see(std::string_view line);
  // The run was ended by the studio (Stop, or a newer run).
  void stopped_by_studio();

  // The "gradle-exit" text for the run's end: "Minecraft beendet (Exit: ...)" once the game
  // had started; otherwise "Start fehlgeschlagen: <why> (Exit: ...). Das erzeugte Projekt
  // liegt in: <folder>", or "Start abgebrochen" when the studio ended it.
  std::string exit_message(const std::string& status) const;

 private:
  mutable std::mutex mu_;
  std::string project_;
  bool started_ = false, stopped_ = false;
  bool downloading_wrapper_ = false, downloading_gradle_ = false;
  std::optional<std::string> cause_;  // the first telling line's meaning
};

}  // namespace quor::kilnrun
