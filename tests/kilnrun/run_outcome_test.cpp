// What a development run's end says, from the lines the run printed.
#include "kilnrun/run_outcome.h"

#include <gtest/gtest.h>

#include <vector>

namespace quor::kilnrun {
namespace {

// Suffix the expected text carries whenever the run failed before Minecraft started; it ends with
// the "/p" that each RunOutcome below is built with. Texts saying Minecraft ended, or that the
// studio stopped the start, carry no such suffix.
const std::string kWhere = ". Das erzeugte Projekt liegt in: /p";

// Feeds each case's lines to a fresh RunOutcome and compares the final text. The cases go from a
// run that reached Minecraft, through specific start failures (wrapper download, wrapper checksum,
// missing Java, Gradle download, dependency resolution, compile error), to a generic build failure
// and lines with no recognised cause.
TEST(RunOutcome, EndTextFromTheLinesSeen) {
  struct Case {
    std::vector<std::string> lines;
    // The full expected exit message, with the exit description "exit code: 1" already spliced in.
    std::string end;
  } cases[] = {
      {{"> Task :runClient", "[main/INFO] ModLauncher running: args [--launchTarget, forgeclientuserdev]",
        "BUILD FAILED in 3m"},
       "Minecraft beendet (Exit: exit code: 1)"},
      {{"Downloading Gradle Wrapper JAR...", "curl: (6) Could not resolve host: raw.githubusercontent.com",
        "Failed: the Gradle Wrapper JAR could not be downloaded"},
       "Start fehlgeschlagen: Der Gradle-Wrapper konnte nicht heruntergeladen werden (keine Internetverbindung?) (Exit: "
       "exit code: 1)" +
           kWhere},
      {{"Downloading Gradle Wrapper JAR...", "Gradle Wrapper JAR failed its checksum test and was deleted."},
       "Start fehlgeschlagen: Der heruntergeladene Gradle-Wrapper war beschädigt oder verfälscht und wurde gelöscht (Exit: "
       "exit code: 1)" +
           kWhere},
      {{"Java not found! Please install Java 17+"},
       "Start fehlgeschlagen: Java wurde nicht gefunden; bitte Java 17 oder neuer installieren (Exit: exit code: 1)" + kWhere},
      {{"Downloading https://services.gradle.org/distributions/gradle-7.6-bin.zip",
        "Exception in thread \"main\" java.net.UnknownHostException: services.gradle.org"},
       "Start fehlgeschlagen: Gradle konnte nicht heruntergeladen werden (keine Internetverbindung?) (Exit: exit code: 1)" +
           kWhere},
      {{"> Could not resolve all files for configuration ':classpath'.", "BUILD FAILED in 2s"},
       "Start fehlgeschlagen: Gradle konnte Forge, Minecraft oder Bibliotheken nicht laden (keine Internetverbindung?) "
       "(Exit: exit code: 1)" +
           kWhere},
      {{"Mo.java:12: error: cannot find symbol", "> Task :compileJava FAILED", "BUILD FAILED in 9s"},
       "Start fehlgeschlagen: Der Java-Code des Mods lässt sich nicht kompilieren (Fehler im Protokoll) (Exit: exit code: "
       "1)" +
           kWhere},
      {{"Execution failed for task ':processResources'.", "BUILD FAILED in 1s"},
       "Start fehlgeschlagen: Der Gradle-Build ist fehlgeschlagen (Details im Protokoll) (Exit: exit code: 1)" + kWhere},
      {{"whatever"}, "Start fehlgeschlagen: Gradle wurde beendet, bevor Minecraft startete (Exit: exit code: 1)" + kWhere},
  };
  for (const auto& c : cases) {
    RunOutcome o("/p");
    // Lines are fed in printed order; the first case shows that a later BUILD FAILED does not
    // override the earlier sign that Minecraft was running.
    for (const auto& l : c.lines) o.see(l);
    // Streams the case's first line into the failure message, so a mismatch names its case.
    EXPECT_EQ(o.exit_message("exit code: 1"), c.end) << c.lines.front();
  }
}

// The same studio stop reads differently depending on whether a game-start line was seen before
// it.
TEST(RunOutcome, StoppedByTheStudio) {
  RunOutcome before("/p"), after("/p");
  // Only `after` sees the launch line, so only it counts as having reached Minecraft.
  after.see("Launching target 'forgeclientuserdev' with arguments");
  before.stopped_by_studio();
  after.stopped_by_studio();
  // Neither text carries the project path suffix, unlike the failures above.
  EXPECT_EQ(before.exit_message("signal 9"), "Start abgebrochen, bevor Minecraft lief (Exit: signal 9)");
  EXPECT_EQ(after.exit_message("signal 9"), "Minecraft beendet (Exit: signal 9)");
}

}  // namespace
}  // namespace quor::kilnrun
