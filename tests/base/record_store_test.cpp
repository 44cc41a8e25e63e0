#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/json_store.h"
#include "base/record.h"
#include "kit/temp_home.h"

using namespace quor;
using quor::testkit::slurp;
using quor::testkit::spit;
namespace fs = std::filesystem;

namespace {
struct Thing {
  std::string id;
  uint32_t size = 7;
  std::optional<std::string> note{};
  std::vector<std::string> tags{};
};
}  // namespace

template <>
struct quor::Record<Thing> {
  static constexpr std::string_view name = "struct Thing";
  static Thing defaults() { return Thing{}; }
  static constexpr auto fields = std::make_tuple(required_field("id", &Thing::id), field("size", &Thing::size),
                                                 field("note", &Thing::note), field("tags", &Thing::tags));
};

TEST(Record, OneFieldListReadsAndWrites) {
  Thing t = read_record<Thing>(parse_strict(R"({"tags": ["a"], "extra": 1, "id": "x"})"));
  EXPECT_EQ(t.id, "x");
  EXPECT_EQ(t.size, 7u) << "absent keeps the default";
  EXPECT_FALSE(t.note);
  EXPECT_EQ(t.tags, std::vector<std::string>{"a"});
  EXPECT_EQ(to_pretty(write_record(t)),
            "{\n  \"id\": \"x\",\n  \"size\": 7,\n  \"note\": null,\n  \"tags\": [\n    \"a\"\n  ]\n}")
      << "declared order, not the order read";

  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {R"([1])", "invalid type: sequence, expected struct Thing"},
      {R"({"size": "big"})", "missing field `id`"},
      {R"({"id": 5})", "invalid type: integer `5`, expected a string"},
      {R"({"id": "x", "size": -1})", "invalid value: integer `-1`, expected u32"},
      {R"({"id": "x", "size": "big", "note": 3})", "invalid type: string \"big\", expected u32"},
      {R"({"id": "x", "tags": "a"})", "invalid type: string \"a\", expected a sequence"},
  };
  for (const auto& c : cases) {
    try {
      read_record<Thing>(parse_strict(c.json));
      ADD_FAILURE() << c.json << " was read";
    } catch (const JsonError& e) {
      EXPECT_STREQ(e.what(), c.error) << c.json;
    }
  }
}

TEST(JsonStore, BomKeepAsideAndLockedUpdates) {
  quor::testkit::TempDir dir;
  const fs::path file = dir.path() / "sub" / "things.json";
  auto store = base::record_list_store<Thing>([file] { return file; });

  EXPECT_TRUE(store.load().empty()) << "a missing file reads as empty";
  store.save({Thing{.id = "a"}});
  EXPECT_EQ(store.load().at(0).id, "a") << "the folder is created";

  spit(file, "\xEF\xBB\xBF" + slurp(file));
  ASSERT_EQ(store.load().size(), 1u) << "a byte order mark is tolerated";

  spit(file, "[{\"id\": 1}]");
  EXPECT_TRUE(store.load().empty()) << "invalid content reads as empty";
  EXPECT_THROW(store.read(), JsonError);
  store.update([](std::vector<Thing>& list) { list.push_back(Thing{.id = "b"}); });
  EXPECT_EQ(slurp(fs::path(file.string() + ".bad")), "[{\"id\": 1}]") << "kept aside before it is replaced";
  EXPECT_EQ(store.load().at(0).id, "b");

  const auto before = slurp(file);
  EXPECT_FALSE(store.update([](std::vector<Thing>& list) {
    list.clear();
    return false;
  }));
  EXPECT_EQ(slurp(file), before) << "a change answering false writes nothing";
  EXPECT_EQ(store.update([](std::vector<Thing>& list) { return list.size(); }), 1u);

  // A valid file is replaced without a copy aside.
  fs::remove(fs::path(file.string() + ".bad"));
  store.save({});
  EXPECT_FALSE(fs::exists(fs::path(file.string() + ".bad")));
  EXPECT_EQ(slurp(file), "[]");
}

// Dotfile managers keep the launcher's files elsewhere and link them in. A nested save under
// the file's lock must find the same lock, not take the lock file a second time and wait
// for itself.
TEST(JsonStore, ALinkedFileKeepsItsOneLockWhileItIsReplaced) {
  quor::testkit::TempDir dir;
  const fs::path real = dir.path() / "dotfiles" / "things.json", data = dir.path() / "data";
  fs::create_directories(real.parent_path());
  fs::create_directories(data);
  spit(real, R"([{"id":"a"}])");
  fs::create_symlink(real, data / "things.json");
  fs::create_directory_symlink(data, dir.path() / "data-link");
  auto store = base::record_list_store<Thing>([data] { return data / "things.json"; });
  base::FileLock* const before = &store.lock();

  std::promise<void> done;
  auto finished = done.get_future();
  std::thread saver([&store, &done] {
    {
      std::lock_guard lk(store.lock());
      store.update([](std::vector<Thing>& list) { list.push_back(Thing{.id = "b"}); });
      store.update([](std::vector<Thing>& list) { list.push_back(Thing{.id = "c"}); });
    }
    done.set_value();
  });
  // A saver stuck on itself can never be joined; it is left behind so the failure is reported.
  if (finished.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    saver.detach();
    FAIL() << "the nested save waits for itself";
  }
  saver.join();

  EXPECT_EQ(store.load().size(), 3u);
  EXPECT_TRUE(fs::is_symlink(data / "things.json"));
  // One lock for every spelling of the file, link or not.
  for (const fs::path& spelling : {data / "things.json", data / "." / "things.json",
                                   dir.path() / "data-link" / "things.json", data / ".." / "data" / "things.json"})
    EXPECT_EQ(&base::owned_file_lock(spelling), before) << spelling;
  EXPECT_NE(&base::owned_file_lock(data / "other.json"), before);
}

// A save through a link replaces the link's target and leaves the link: relative links and
// chains of links are followed, the temporary file and a copy kept aside of an invalid
// target are made in the target's folder, and nothing is left beside the link.
TEST(JsonStore, SavingThroughALinkReplacesItsTarget) {
  quor::testkit::TempDir dir;
  const fs::path dotfiles = dir.path() / "dotfiles", data = dir.path() / "data";
  fs::create_directories(dotfiles);
  fs::create_directories(data);
  spit(dotfiles / "things.json", R"([{"id":"a"}])");
  fs::create_symlink("things.json", dotfiles / "current.json");  // relative, in the target's folder
  fs::create_symlink(dotfiles / "current.json", data / "things.json");
  auto store = base::record_list_store<Thing>([data] { return data / "things.json"; });
  auto names = [](const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  };

  store.update([](std::vector<Thing>& list) { list.push_back(Thing{.id = "b"}); });
  EXPECT_EQ(fs::read_symlink(data / "things.json"), dotfiles / "current.json");
  EXPECT_EQ(fs::read_symlink(dotfiles / "current.json"), "things.json");
  ASSERT_EQ(store.load().size(), 2u);
  EXPECT_NE(slurp(dotfiles / "things.json").find("\"b\""), std::string::npos);

  spit(dotfiles / "things.json", "not json");
  store.save({Thing{.id = "c"}});
  EXPECT_EQ(slurp(dotfiles / "things.json.bad"), "not json") << "kept aside beside the target";
  EXPECT_EQ(store.load().at(0).id, "c");
  EXPECT_TRUE(fs::is_symlink(data / "things.json"));
  EXPECT_EQ(names(data), (std::vector<std::string>{"things.json", "things.json.lock"}));
  EXPECT_EQ(names(dotfiles), (std::vector<std::string>{"current.json", "things.json", "things.json.bad"}));

  // A link that leads nowhere yet gets its target made.
  fs::create_symlink(dotfiles / "later.json", data / "later.json");
  base::OwnedFile later([data] { return data / "later.json"; });
  later.write("x");
  EXPECT_EQ(slurp(dotfiles / "later.json"), "x");
  EXPECT_TRUE(fs::is_symlink(data / "later.json"));
}
