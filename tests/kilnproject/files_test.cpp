/*
 * Tests the studio's project file commands: saving and loading by path, making folders and files
 * inside a project, the save, export and load dialogs, failure at each write step, and opening the
 * file explorer. The fixture clears the remembered chosen folders and dialog choice, creates the
 * studio data folder under a temporary home, and swaps the platform file dialog for a stub that
 * records every request and returns a fixed answer. A path outside the studio's folders is
 * accepted only after a dialog chose its folder. Errors are compared as exact text: German for
 * project commands, English for file commands.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "kilnproject/files.h"
#include "kilnproject/paths.h"
#include "kit/failing_files.h"
#include "kit/scoped.h"
#include "kit/temp_home.h"
#include "kit/zipfix.h"
#include "platform/file_dialog.h"

namespace quor::kilnproject {
namespace {

namespace fs = std::filesystem;
using testkit::error_of;
using testkit::slurp;
using testkit::spit;

// The non-ASCII modId checks that UTF-8 text survives byte for byte. The document has no "name",
// so the save dialog falls back to the default file name.
const std::string kDoc = "{\n  \"modId\": \"grüne_mod\",\n  \"blocks\": []\n}";

class ProjectFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Chosen folders and the last dialog choice are remembered process-wide. Without this reset,
    // one test's dialog answer would widen another test's allowed paths and change where its first
    // dialog opens.
    forget_chosen_folders();
    platform::forget_dialog_choice();
    data = studio_data_dir();
    fs::create_directories(data);
  }
  // The stub captures `this`, so it must not outlive the fixture that a later test would no longer
  // have.
  void TearDown() override { platform::set_file_dialog_provider(nullptr); }
  // Answers every dialog with `answer` and keeps what was asked.
  void dialog_answers(std::optional<std::string> answer) {
    // The answer is captured by value. `asked` keeps growing across calls until a test clears it.
    platform::set_file_dialog_provider([this, answer](const platform::FileDialogRequest& r) {
      asked.push_back(r);
      return answer;
    });
  }
  testkit::TempHome home;
  testkit::TempDir outside;
  fs::path data;
  std::vector<platform::FileDialogRequest> asked;
};

TEST_F(ProjectFiles, SaveAndLoadByPathKeepTheTextExactly) {
  const std::string file = (data / "p.kilnworks").string();
  EXPECT_EQ(save_project_to_file(file, kDoc), "Projekt gespeichert: " + file);
  // Loading returns the file's text unchanged, not re-serialised. The array case shows only JSON
  // syntax is checked, not the document's shape.
  EXPECT_EQ(load_project_from_file(file), kDoc);
  spit(data / "list.kilnworks", "[1, 2]");
  EXPECT_EQ(load_project_from_file((data / "list.kilnworks").string()), "[1, 2]");

  spit(data / "bad.kilnworks", "{\"a\": }");
  // 0xFC alone is not valid UTF-8, so this fails at decoding rather than at parsing.
  spit(data / "latin1.kilnworks", "{\"a\": \"gr\xfcn\"}");
  struct Case {
    fs::path file;
    std::string error;
  } cases[] = {
      {data / "bad.kilnworks",
       "Ungültige Projektdatei: parse error at line 1, column 7: syntax error while parsing value - "
       "unexpected '}'; expected '[', '{', or a literal"},
      {data / "latin1.kilnworks", "Fehler beim Laden: stream did not contain valid UTF-8"},
      {data / "missing.kilnworks", "Fehler beim Laden: No such file or directory (os error 2)"},
  };
  for (auto& c : cases) EXPECT_EQ(error_of([&] { load_project_from_file(c.file.string()); }), c.error);
  // Saving does not create a missing parent folder, unlike write_project_file.
  EXPECT_EQ(error_of([&] { save_project_to_file((data / "no" / "p.kilnworks").string(), kDoc); }),
            "Fehler beim Speichern: No such file or directory (os error 2)");
}

TEST_F(ProjectFiles, FoldersAndFilesInsideTheProject) {
  const std::string dir = (data / "temp" / "grune_mod").string();
  EXPECT_EQ(create_project_directory(dir), "Created project directory: " + dir);
  // A second create of an existing folder succeeds with the same text.
  EXPECT_EQ(create_project_directory(dir), "Created project directory: " + dir);
  const std::string file = dir + "/src/main/java/Main.java";
  // The missing src/main/java folders are created on the way. The second write then replaces the
  // content.
  EXPECT_EQ(write_project_file(file, "class Main {}"), "Wrote file: " + file);
  EXPECT_EQ(slurp(file), "class Main {}");
  EXPECT_EQ(write_project_file(file, "class Main { }"), "Wrote file: " + file);
  EXPECT_EQ(slurp(file), "class Main { }");
}

TEST_F(ProjectFiles, HostilePathsAreRefusedAndNothingIsWritten) {
  // The link lies inside the data folder but leads outside it, so a lexical prefix check alone
  // would let via_link through.
  fs::create_directory_symlink(outside.path(), data / "link");
  const std::string rel = "proj/x.kilnworks";
  const std::string dots = (data / ".." / "x.kilnworks").string();
  const std::string far = (outside.path() / "x.kilnworks").string();
  const std::string via_link = (data / "link" / "x.kilnworks").string();
  struct Case {
    std::string path;
    std::string de, en;
  } cases[] = {
      {rel, "Relativer Pfad nicht erlaubt", "relative path not allowed"},
      {dots, "\"..\" im Pfad nicht erlaubt", "\"..\" not allowed in a path"},
      {far, "Pfad liegt außerhalb der gewählten Projektordner", "path lies outside the chosen project folders"},
      {via_link, "Pfad liegt außerhalb der gewählten Projektordner", "path lies outside the chosen project folders"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Each command refuses with the same reason in its own language, after its own prefix, and
    // ends with the path as given.
    EXPECT_EQ(error_of([&] { save_project_to_file(c.path, kDoc); }), "Fehler beim Speichern: " + c.de + ": " + c.path);
    EXPECT_EQ(error_of([&] { write_project_file(c.path, "x"); }), "Failed to write file: " + c.en + ": " + c.path);
    EXPECT_EQ(error_of([&] { create_project_directory(c.path); }), "Failed to create directory: " + c.en + ": " + c.path);
  }
  // Nothing may appear outside, in the folder that ".." would reach, or under the working
  // directory.
  EXPECT_TRUE(fs::is_empty(outside.path()));
  EXPECT_FALSE(fs::exists(data.parent_path() / "x.kilnworks"));
  EXPECT_FALSE(fs::exists(fs::current_path() / "proj"));
}

// The save proposes the project's own name, made a name every system's files can carry.
TEST_F(ProjectFiles, SaveDialogProposesTheProjectsName) {
  // The proposed name turns / : " ? into _, trims leading and trailing spaces and dots, and caps
  // the stem at 200 characters. A reserved device name, an empty result, a non-string name or a
  // non-JSON document all fall back to "project". For example "a/b: \"c\"?" becomes "a_b_ _c__".
  const struct {
    std::string doc, proposed;
  } cases[] = {
      {R"({"name":"Grüne Mod"})", "Grüne Mod.kilnworks"},
      {R"({"name":"a/b: \"c\"?"})", "a_b_ _c__.kilnworks"},
      {R"({"name":" . Rubin . "})", "Rubin.kilnworks"},
      {R"({"name":"CON"})", "project.kilnworks"},
      {R"({"name":"..."})", "project.kilnworks"},
      {R"({"name":42})", "project.kilnworks"},
      {"not json", "project.kilnworks"},
      {"{\"name\":\"" + std::string(300, 'x') + "\"}", std::string(200, 'x') + ".kilnworks"},
  };
  for (const auto& c : cases) {
    asked.clear();
    // The dialog is cancelled, so only the request is examined and nothing is written.
    dialog_answers(std::nullopt);
    save_project_dialog(c.doc);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].default_name, c.proposed) << c.doc;
  }
}

TEST_F(ProjectFiles, SaveDialogAsksRightWritesAndOpensThatFolder) {
  dialog_answers(std::nullopt);
  // A cancelled save answers with an empty string, not an error.
  EXPECT_EQ(save_project_dialog(kDoc), "");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].save);
  EXPECT_EQ(asked[0].title, "Projekt speichern");
  EXPECT_EQ(asked[0].default_name, "project.kilnworks");  // the document names no project
  EXPECT_EQ(asked[0].filter_name, "Kilnworks Projekt");
  EXPECT_EQ(asked[0].extensions, std::vector<std::string>{"kilnworks"});

  const std::string chosen = (outside.path() / "mein.kilnworks").string();
  const std::string beside = (outside.path() / "kopie.kilnworks").string();
  // Before any dialog, the outside folder is refused.
  EXPECT_NE(error_of([&] { save_project_to_file(beside, kDoc); }), "");
  dialog_answers(chosen);
  EXPECT_EQ(save_project_dialog(kDoc), chosen);
  EXPECT_EQ(slurp(chosen), kDoc);
  // The folder the user chose is now theirs to save into by path.
  EXPECT_EQ(save_project_to_file(beside, kDoc), "Projekt gespeichert: " + beside);
}

TEST_F(ProjectFiles, ExportDialogWritesTheArchiveBytesWhereTheUserChose) {
  // The data URL's base64 payload must come out as these six bytes, NUL and 0xFF included, so the
  // decoded payload is written unchanged.
  const std::string zip = std::string("PK\x03\x04\0\xff", 6);
  const std::string url = "data:application/zip;base64,UEsDBAD/";
  dialog_answers(std::nullopt);
  // Directory parts of the suggested name are dropped.
  EXPECT_EQ(save_export_dialog("../../gems-v1.0.0.zip", url), "");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].save);
  EXPECT_EQ(asked[0].default_name, "gems-v1.0.0.zip");
  EXPECT_EQ(asked[0].extensions, std::vector<std::string>{"zip"});

  EXPECT_EQ(asked[0].folder, home.path().string()) << "the first dialog opens in the user's home";

  const std::string chosen = (outside.path() / "gems.zip").string();
  dialog_answers(chosen);
  EXPECT_EQ(save_export_dialog("gems.zip", url), chosen);
  EXPECT_EQ(slurp(chosen), zip);
  EXPECT_EQ(save_export_dialog("gems.zip", url), chosen);
  // The third dialog opens in the folder the previous export saved into.
  EXPECT_EQ(asked.back().folder, outside.path().string()) << "the next one where the user saved last";
  // A payload that is not valid base64 is refused with its own text.
  EXPECT_EQ(error_of([&] { save_export_dialog("x.zip", "data:application/zip;base64,@@"); }), "Ungültige Exportdaten");
}

TEST_F(ProjectFiles, LoadDialogReadsProjectFilesAndZipExports) {
  dialog_answers(std::nullopt);
  // A cancelled open answers with an empty string.
  EXPECT_EQ(load_project_dialog(), "");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_FALSE(asked[0].save);
  EXPECT_EQ(asked[0].title, "Projekt öffnen");
  EXPECT_EQ(asked[0].extensions, (std::vector<std::string>{"kilnworks", "zip"}));

  using testkit::FixEntry;
  const fs::path o = outside.path();
  // Only the root entry named exactly kilnworks-project.json counts. Its text is returned
  // unparsed, so "{not json" comes back, and the .bak entry is ignored.
  spit(o / "export.zip",
       testkit::make_zip({FixEntry::file("src/Main.java", "x"), FixEntry::file("kilnworks-project.json", "{not json"),
                          FixEntry::file("kilnworks-project.json.bak", "{}")}));
  spit(o / "nested.zip", testkit::make_zip({FixEntry::file("export/kilnworks-project.json", kDoc)}));
  // The uppercase extension is not treated as a ZIP. The file is read as a project file and fails
  // at UTF-8 decoding.
  spit(o / "UPPER.ZIP", testkit::make_zip({FixEntry::file("kilnworks-project.json", kDoc)}));
  spit(o / "broken.zip", "PK not really");
  spit(o / "p.kilnworks", kDoc);
  struct Case {
    fs::path chosen;
    std::string result, error;
  } cases[] = {
      {o / "export.zip", "{not json", ""},
      {o / "p.kilnworks", kDoc, ""},
      {o / "nested.zip", "",
       "ZIP enthält keine Kilnworks-Projektdatei. Nur .kilnworks Dateien oder ZIP-Exporte mit eingebetteter "
       "Projektdatei werden unterstützt."},
      {o / "UPPER.ZIP", "", "Fehler beim Laden: stream did not contain valid UTF-8"},
      {o / "broken.zip", "", "Ungültige ZIP-Datei: "},
      {o / "gone.zip", "", "Fehler beim Öffnen: No such file or directory (os error 2)"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.chosen.string());
    dialog_answers(c.chosen.string());
    std::string got;
    std::string err = error_of([&] { got = load_project_dialog(); });
    EXPECT_EQ(got, c.result);
    // Only the prefix is compared, because the ZIP reader's own detail text follows it. The next
    // check still requires an error exactly when one is expected.
    EXPECT_EQ(err.substr(0, c.error.size()), c.error);
    EXPECT_EQ(err.empty(), c.error.empty()) << err;
  }
}

// The studio's writes under a full or broken disk: each answers its own text with the
// system's words, a saved project is never left half-written, and nothing else is left behind.
TEST_F(ProjectFiles, WritesFailingAtAnyStepLoseNothing) {
  using testkit::FileOp;
  // The kit's text carries a German "IO-Fehler: " prefix. Stripping it leaves the system's words
  // that each command appends.
  const std::string no_space = testkit::no_space_text().substr(std::string("IO-Fehler: ").size());
  const fs::path project = data / "p.kilnworks";
  for (auto op : {FileOp::Create, FileOp::Write, FileOp::Sync, FileOp::Close, FileOp::Rename}) {
    // The good file is rewritten each round, so every step starts from the same state.
    spit(project, kDoc);
    {
      // The braces end the injected failures before the checks below read the folder.
      testkit::FailingFiles fail(op, "p.kilnworks");
      EXPECT_EQ(error_of([&] { save_project_to_file(project.string(), "{}"); }), "Fehler beim Speichern: " + no_space)
          << file_op_name(op);
      dialog_answers(project.string());
      EXPECT_EQ(error_of([&] { save_project_dialog("{}"); }), "Fehler beim Speichern: " + no_space) << file_op_name(op);
      EXPECT_EQ(error_of([&] { write_project_file(project.string(), "{}"); }), "Failed to write file: " + no_space)
          << file_op_name(op);
    }
    EXPECT_EQ(slurp(project), kDoc) << file_op_name(op);
    // A failed save leaves no temporary or partial file beside the project.
    EXPECT_EQ(testkit::listing(data), std::vector<std::string>{"p.kilnworks"}) << file_op_name(op);
  }
  // Folder creation fails for both commands: write_project_file reports it as a parent-folder
  // failure. Afterwards no folder is left.
  testkit::FailingFiles fail(FileOp::MakeDir, "deeper");
  EXPECT_EQ(error_of([&] { create_project_directory((data / "deeper").string()); }),
            "Failed to create directory: " + no_space);
  EXPECT_EQ(error_of([&] { write_project_file((data / "deeper" / "a.json").string(), "{}"); }),
            "Failed to create parent directory: " + no_space);
  EXPECT_FALSE(fs::exists(data / "deeper"));
}

#ifndef _WIN32
// A FIFO where a project file is expected is refused at once instead of holding the command.
TEST_F(ProjectFiles, OnlyRegularFilesAreLoaded) {
  // Opening a FIFO for reading would wait for a writer, so the file type must be checked before it
  // is read.
  ASSERT_EQ(::mkfifo((data / "pipe.kilnworks").c_str(), 0600), 0);
  EXPECT_EQ(error_of([&] { load_project_from_file((data / "pipe.kilnworks").string()); }),
            "Fehler beim Laden: Not a regular file");
}
#endif

TEST_F(ProjectFiles, ExplorerShowsOnlyAnExistingFolder) {
  // With PATH pointing at an empty folder no opener program can start. The answer for an existing
  // folder is still the success text.
  testkit::ScopedEnv no_opener("PATH", outside.path().string());  // nothing is really opened
  EXPECT_EQ(open_file_explorer(data.string()), "Opened file explorer at: " + data.string());
  for (std::string p : {std::string("relative"), (data / "missing").string(), (data / "f.txt").string()}) {
    // The file is written before each case, so the third path names an existing regular file,
    // which is refused as not a folder.
    spit(data / "f.txt", "x");
    EXPECT_EQ(error_of([&] { open_file_explorer(p); }), "Failed to open file explorer: not an existing folder: " + p);
  }
}

}  // namespace
}  // namespace quor::kilnproject
