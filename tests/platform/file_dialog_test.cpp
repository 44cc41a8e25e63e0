// Where file dialogs open: the user's home at first, then the folder last chosen; never the
// process's working folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "../kit/temp_home.h"
#include "platform/file_dialog.h"

namespace platform = quor::platform;
namespace fs = std::filesystem;

namespace {

// Fixture that replaces the real dialog with a provider recording every request and returning
// `answer`, so a test reads the folder a dialog would have opened from `asked` without showing any
// window.
struct DialogFolders : ::testing::Test {
  quor::testkit::TempHome home;
  quor::testkit::TempDir elsewhere;
  std::vector<platform::FileDialogRequest> asked;
  std::optional<std::string> answer;

  // Forgetting the remembered choice before and after each test keeps one test's chosen folder
  // from deciding where another's first dialog opens.
  void SetUp() override {
    platform::forget_dialog_choice();
    platform::set_file_dialog_provider([this](const platform::FileDialogRequest& r) {
      asked.push_back(r);
      return answer;
    });
  }
  void TearDown() override {
    platform::set_file_dialog_provider(nullptr);
    platform::forget_dialog_choice();
  }
  // Resets the answer so that this dialog counts as cancelled and anchors nothing new, then
  // returns the folder the provider was last asked with.
  std::string folder_of_next_dialog() {
    platform::FileDialogRequest r;
    answer.reset();
    platform::show_file_dialog(r);
    return asked.back().folder;
  }
};

}  // namespace

TEST_F(DialogFolders, HomeFirstThenTheFolderLastChosen) {
  const fs::path cwd = fs::current_path();
  // The home check proves something only if the working folder differs from home.
  ASSERT_NE(cwd, home.path());
  EXPECT_EQ(folder_of_next_dialog(), home.path().string()) << "not the working folder " << cwd;

  struct Step {
    const char* what;
    fs::path chosen;
    fs::path next;
  };
  fs::create_directories(elsewhere.path() / "packs");
  // Each step gives a dialog an answer, then checks where the next dialog opens: a file anchors
  // its parent folder, a folder anchors itself, and a relative answer keeps the folder from the
  // step before.
  const Step steps[] = {
      {"a file to save, which need not exist yet", elsewhere.path() / "packs" / "World.quorpack", elsewhere.path() / "packs"},
      {"a folder picked as such", elsewhere.path(), elsewhere.path()},
      {"an answer that is not a path anchors nothing", "relative.txt", elsewhere.path()},
  };
  for (const auto& s : steps) {
    answer = s.chosen.string();
    platform::show_file_dialog({});
    EXPECT_EQ(folder_of_next_dialog(), s.next.string()) << s.what;
  }

  // A remembered folder that is gone again gives way to the home folder.
  fs::create_directories(elsewhere.path() / "gone");
  answer = (elsewhere.path() / "gone" / "x.zip").string();
  platform::show_file_dialog({});
  // The file's folder is remembered first, then removed before the next dialog asks for it.
  fs::remove(elsewhere.path() / "gone");
  EXPECT_EQ(folder_of_next_dialog(), home.path().string());
}

TEST_F(DialogFolders, ACancelledDialogAndAGivenFolderChangeNothing) {
  fs::create_directories(elsewhere.path() / "mine");
  platform::FileDialogRequest r;
  r.folder = (elsewhere.path() / "mine").string();
  // The fixture starts with no answer, so this dialog is cancelled even though the caller named a
  // folder.
  platform::show_file_dialog(r);
  EXPECT_EQ(asked.back().folder, r.folder) << "a caller's own folder stands";
  EXPECT_EQ(folder_of_next_dialog(), home.path().string()) << "cancelled: nothing remembered";

  platform::set_file_dialog_provider(nullptr);
  // Without a provider, show_file_dialog returns false, as a cancelled dialog does.
  EXPECT_FALSE(platform::show_file_dialog({})) << "no dialog to show: cancelled";
}
