// Every studio command that writes, deletes, runs or reads a path refuses one outside the
// studio's folders, through the headless tool as the page would call it.
#include <gtest/gtest.h>

#include <set>

#include "kilnproject/paths.h"
#include "kit/quorctl.h"
#include "kit/scoped.h"
#include "kit/temp_home.h"

namespace quor::kilnproject {
namespace {

namespace fs = std::filesystem;

// Everything below `root` with its content, so a test can see that nothing changed.
std::map<std::string, std::string> tree(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (auto& e : fs::recursive_directory_iterator(root))
    out[fs::relative(e.path(), root).string()] = e.is_regular_file() ? testkit::slurp(e.path()) : "<dir>";
  return out;
}

TEST(StudioPathRule, EveryCommandRefusesPathsOutsideTheStudioFolders) {
  testkit::TempHome home;
  testkit::TempDir victim;
  const fs::path v = victim.path();
  // What the commands would harm: a secret to read, a project whose build/classes a run
  // deletes, and wrapper scripts that would leave a mark if anything ran them.
  testkit::spit(v / "config.json", R"({"curseforgeApiKey":"secret"})");
  testkit::spit(v / "build/classes/keep.txt", "mine");
  for (const char* script : {"gradlew", "gradlew.bat"}) testkit::spit(v / script, "touch \"$(dirname \"$0\")/ran\"\n");
  // A link inside the studio's run folder that leads out of it counts as outside.
  fs::create_directories(studio_run_dir() / "temp");
  fs::create_directory_symlink(v, studio_run_dir() / "temp" / "link");
  const auto before = tree(v);
  const std::string inside_jar = (studio_run_dir() / "exports" / "mod.jar").string();

  const std::string de = "Pfad liegt außerhalb der gewählten Projektordner: ";
  const std::string en = "path lies outside the chosen project folders: ";
  for (const fs::path& base : {v, studio_run_dir() / "temp" / "link"}) {
    const std::string b = base.string();
    struct Case {
      std::string command;
      Json args;
      std::string refused;  // the error text, or the message of a failed export
    } cases[] = {
        {"save_project_to_file",
         {{"filePath", b + "/p.kilnworks"}, {"projectJson", "{}"}},
         "Fehler beim Speichern: " + de + b + "/p.kilnworks"},
        {"load_project_from_file", {{"filePath", b + "/config.json"}}, "Fehler beim Laden: " + de + b + "/config.json"},
        {"create_project_directory", {{"projectPath", b + "/new"}}, "Failed to create directory: " + en + b + "/new"},
        {"write_project_file", {{"filePath", b + "/f.txt"}, {"content", "x"}}, "Failed to write file: " + en + b + "/f.txt"},
        {"launch_minecraft",
         {{"projectPath", b}, {"gradleCommand", "gradlew.bat"}, {"projectData", "{}"}},
         "Failed to create directory: " + en + b},
        {"execute_gradle_command",
         {{"projectPath", b}, {"command", "tasks"}, {"args", Json::array()}},
         "Failed to execute command: " + en + b},
        {"download_gradle_wrapper", {{"projectPath", b}}, "Failed to create wrapper directory: " + en + b},
        {"export_project_as_jar", {{"projectPath", b}, {"outputPath", inside_jar}}, "Failed to execute build: " + en + b},
        {"export_project_as_jar",
         {{"projectPath", studio_run_dir().string()}, {"outputPath", b + "/x.jar"}},
         "Failed to copy JAR: " + en + b + "/x.jar"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.command + " " + to_compact(c.args));
      auto run = testkit::run_quorctl(home.path(), c.command, to_compact(c.args));
      if (c.command == "export_project_as_jar") {
        // A failed export is an answer of its own, not an error of the command.
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.answer["ok"], (Json{{"success", false}, {"message", c.refused}, {"path", nullptr}}));
      } else {
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_EQ(run.answer["error"], c.refused);
      }
      EXPECT_EQ(run.output.find("secret"), std::string::npos);
    }
  }
  EXPECT_EQ(tree(v), before);
}

// Below a studio folder every name the command may create is one every system can hold
// (Windows' rules), and where names are compared as Windows does the studio folder is found
// in any letter case.
TEST(StudioPathRule, NamesBelowTheFolderAndLetterCase) {
  testkit::TempHome home;
  const std::string root = studio_data_dir().string();
  struct Case {
    std::string path;
    std::string refused;  // "" when allowed
  } cases[] = {
      {root + "/proj/a.json", ""},
      {root + "/proj/sub/CON/x.json", "file name \"CON\" not allowed in a path: " + root + "/proj/sub/CON/x.json"},
      {root + "/proj/nul.txt", "file name \"nul.txt\" not allowed in a path: " + root + "/proj/nul.txt"},
      {root + "/proj/a:b.jar", "file name \"a:b.jar\" not allowed in a path: " + root + "/proj/a:b.jar"},
      {root + "/proj/what?.json", "file name \"what?.json\" not allowed in a path: " + root + "/proj/what?.json"},
      {root + "/trail./x.json", "file name \"trail.\" not allowed in a path: " + root + "/trail./x.json"},
      {root + "/" + std::string(256, 'n'),
       "file name \"" + std::string(256, 'n') + "\" not allowed in a path: " + root + "/" + std::string(256, 'n')},
  };
  for (const auto& c : cases) {
    auto why = path_refusal(c.path, Lang::English);
    EXPECT_EQ(why.value_or(""), c.refused) << c.path;
  }
  EXPECT_EQ(path_refusal(root + "/CON", Lang::German).value_or(""), "Ungültiger Dateiname \"CON\" im Pfad: " + root + "/CON");

  // The data folder spelt in other letter case: outside here, the studio's folder where
  // names are compared as on Windows.
  std::string upper = root;
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(path_refusal(upper + "/a.json", Lang::English).has_value());
  testkit::NamesAsOnWindows windows;
  EXPECT_EQ(path_refusal(upper + "/a.json", Lang::English), std::nullopt);
}

}  // namespace
}  // namespace quor::kilnproject
