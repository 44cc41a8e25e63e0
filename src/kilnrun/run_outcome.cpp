/*
 * Turns a development run's output into one German sentence about its end, all under one mutex
 * since readers and the exit watcher call from different threads. see() follows each line until
 * one shows the game started, setting the download flags and keeping the first recognised failure
 * as the cause. stopped_by_studio() marks a run the studio ended. exit_message() checks started
 * first, then stopped, and otherwise reports the failure with its cause and the project folder.
 */
#include "kilnrun/run_outcome.h"

namespace quor::kilnrun {

namespace {

bool has(std::string_view line, std::string_view part) { return line.find(part) != std::string_view::npos; }

// The lines after which the game itself runs: ForgeGradle hands over to the mod launcher.
bool game_started(std::string_view line) { return has(line, "Launching target") || has(line, "ModLauncher running"); }

}  // namespace

void RunOutcome::see(std::string_view line) {
  std::lock_guard lk(mu_);
  // Once the game has started, later lines are ignored, so an error the game itself prints never
  // becomes a start-failure cause.
  if (started_) return;
  if (game_started(line)) {
    started_ = true;
    return;
  }
  // The wrapper scripts' own lines (written by the generator) and Gradle's.
  if (has(line, "Downloading Gradle Wrapper JAR")) downloading_wrapper_ = true;
  if (line.starts_with("Downloading http")) downloading_gradle_ = true;
  // curl's own lines ("Could not resolve host") are details; the script's next line says what failed.
  if (cause_ || line.starts_with("curl: ")) return;
  // The first recognised line wins: after "compileJava FAILED" sets the compile cause, a later
  // "BUILD FAILED" leaves it unchanged.
  if (downloading_wrapper_ && line.starts_with("Failed: "))
    cause_ = "Der Gradle-Wrapper konnte nicht heruntergeladen werden (keine Internetverbindung?)";
  else if (has(line, "failed its checksum test"))
    cause_ = "Der heruntergeladene Gradle-Wrapper war beschädigt oder verfälscht und wurde gelöscht";
  else if (has(line, "Java not found"))
    cause_ = "Java wurde nicht gefunden; bitte Java 17 oder neuer installieren";
  else if (has(line, "Verification of Gradle distribution failed"))
    cause_ = "Die heruntergeladene Gradle-Version war beschädigt oder verfälscht";
  else if (downloading_gradle_ && has(line, "Exception in thread \"main\""))
    cause_ = "Gradle konnte nicht heruntergeladen werden (keine Internetverbindung?)";
  else if (has(line, "Could not resolve") || has(line, "Could not GET") || has(line, "Could not download"))
    cause_ = "Gradle konnte Forge, Minecraft oder Bibliotheken nicht laden (keine Internetverbindung?)";
  else if (has(line, "Compilation failed") || has(line, "compileJava FAILED") || has(line, "compileJava'."))
    cause_ = "Der Java-Code des Mods lässt sich nicht kompilieren (Fehler im Protokoll)";
  else if (has(line, "BUILD FAILED"))
    cause_ = "Der Gradle-Build ist fehlgeschlagen (Details im Protokoll)";
}

void RunOutcome::stopped_by_studio() {
  std::lock_guard lk(mu_);
  stopped_ = true;
}

std::string RunOutcome::exit_message(const std::string& status) const {
  std::lock_guard lk(mu_);
  // Started is checked before stopped, so a game the studio stops reports "Minecraft beendet", not
  // "Start abgebrochen".
  if (started_) return "Minecraft beendet (Exit: " + status + ")";
  if (stopped_) return "Start abgebrochen, bevor Minecraft lief (Exit: " + status + ")";
  return "Start fehlgeschlagen: " + cause_.value_or("Gradle wurde beendet, bevor Minecraft startete") + " (Exit: " + status +
         "). Das erzeugte Projekt liegt in: " + project_;
}

}  // namespace quor::kilnrun
