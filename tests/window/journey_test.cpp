// The modder's journey in the real WebKitGTK window: a picture imported through the pixel
// editor, names typed at human speed with clicks right after, check boxes ticked, every element
// kind made with awkward names, an item renamed and deleted while a recipe uses it (Export and
// Run refuse the project until the recipe goes too), an entity renamed while a recipe makes its
// spawn egg (the recipe follows), the project saved and opened again,
// exported for Forge 1.20.1, Fabric 1.20.1 and NeoForge 1.21.1 and run through the native
// generator; then every tree is compiled with javac against the loaders' compile-only stand-ins
// (tests/javastubs), each tree in its own run with flow analysis kept on after an error. The
// page side is journey.js.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/json.h"
#include "gui_kit.h"
#include "kit/temp_home.h"
#include "util/archive.h"

using namespace quor;
using namespace guitest;

namespace {

namespace fs = std::filesystem;

const fs::path kSource = QUOR_SOURCE_DIR;

// Runs a command line and answers its status and output (both streams).
std::pair<int, std::string> run_command(const std::string& cmd) {
  std::string output;
  FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return {-1, "cannot start: " + cmd};
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
  return {::pclose(p), output};
}

std::vector<fs::path> java_files(const fs::path& root) {
  std::vector<fs::path> out;
  if (!fs::exists(root)) return out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path().extension() == ".java") out.push_back(e.path());
  return out;
}

// The stand-in of one loader's API, compiled once into `classes`.
std::string compile_stubs(const std::string& loader, const fs::path& classes) {
  fs::create_directories(classes);
  std::string list;
  for (const auto& f : java_files(kSource / "tests/javastubs" / loader)) list += f.string() + "\n";
  testkit::spit(classes.parent_path() / (loader + ".txt"), list);
  auto [status, output] = run_command(std::string(QUOR_JAVAC) + " -nowarn -encoding UTF-8 -d '" + classes.string() + "' @'" +
                                      (classes.parent_path() / (loader + ".txt")).string() + "'");
  return status == 0 ? "" : output;
}

// One tree in its own javac run; flow analysis goes on after the first error, so unreachable
// code and missing returns are reported with it. Answers javac's complaints, empty when none.
std::string compile_tree(const fs::path& tree, const fs::path& stubs, const fs::path& work) {
  auto files = java_files(tree);
  if (files.empty()) return "no Java files under " + tree.string();
  std::string list;
  for (const auto& f : files) list += "'" + f.string() + "'\n";
  const fs::path args = work / "sources.txt";
  fs::create_directories(work / "classes");
  testkit::spit(args, list);
  auto [status, output] = run_command(std::string(QUOR_JAVAC) +
                                      " -XDshould-stop.ifError=FLOW -proc:none -nowarn -encoding UTF-8 -Xmaxerrs 200 -cp '" +
                                      stubs.string() + "' -d '" + (work / "classes").string() + "' @'" + args.string() + "'");
  return status == 0 ? "" : output;
}

// The page's test files: the layout check as a plain script that installs itself.
fs::path journey_pages(const fs::path& pages) {
  fs::create_directories(pages);
  std::string check = testkit::slurp(kSource / "tests/web/lib/layout-check.js");
  for (size_t at; (at = check.find("export function")) != std::string::npos;) check.erase(at, 7);
  testkit::spit(pages / "layout-check.js", check + "\ninstallLayoutCheck();\n");
  return pages;
}

TEST_F(WindowUnderXvfb, AModderMakesAModInTheRealWindowAndEveryTreeCompiles) {
  const fs::path work = tmp_.path() / "journey";
  fs::create_directories(work);
  const fs::path picture = work / "Bild mit Ümlaut.png";
  fs::copy_file(kSource / "tests/window/fixtures/quadrants-32.png", picture);
  const fs::path shots = fs::path(QUOR_BUILD_DIR) / "screenshots" / "journey";
  fs::remove_all(shots);
  fs::create_directories(shots);
  const fs::path saved = work / "Glühende Welt.kilnworks";
  const fs::path neoforge_file = work / "Glühende Welt NeoForge.kilnworks";
  const fs::path zips[] = {work / "forge.zip", work / "fabric.zip", work / "neoforge.zip"};

  const std::string project_name = "Glühende Welt – Ärger & Co";
  const std::string block_name = "leuchtblock_aerger_mit_einem_sehr_langen_namen_der_kaum_endet";
  const std::string procedure_name = "Versuch 1 mit etwas mehr Text";
  const std::string chat_text = "Hallo Ärger, wie geht es dir?";
  // The test's own pages, served to the window; pictures of the window are read back from there.
  const fs::path pages = journey_pages(tmp_.path() / "pages");
  // The native dialogs in the order the journey meets them: save, open, three exports (the
  // NeoForge copy is opened between the second and the third).
  Json answers = Json::array(
      {saved.string(), saved.string(), zips[0].string(), zips[1].string(), neoforge_file.string(), zips[2].string()});
  std::string script = std::string(kPost) + kStudio + "const JOURNEY = " +
                       to_compact(Json{{"picture", picture.string()},
                                       {"shots", shots.string()},
                                       {"pages", pages.string()},
                                       {"neoforgeFile", neoforge_file.string()},
                                       {"projectName", project_name},
                                       {"blockName", block_name},
                                       {"procedureName", procedure_name},
                                       {"chatText", chat_text}}) +
                       ";\nawait post({ cmd: 'test_dialog_answers', args: { paths: " + to_compact(answers) + " } });\n" +
                       testkit::slurp(kSource / "tests/window/journey.js");
  // Nothing leaves the machine: every outside service points at a closed loopback port, and
  // the generated project's Gradle start finds a curl that only records what it was asked.
  Json endpoints = Json::object();
#define QUOR_SERVICE(name, what) endpoints[name] = "http://127.0.0.1:9";
#include "base/services.def"
  testkit::spit(work / "endpoints.json", endpoints.dump());
  const fs::path bin = tmp_.path() / "bin";
  testkit::spit(bin / "curl", "#!/bin/sh\necho \"$@\" >> '" + (work / "curl.log").string() + "'\nexit 7\n");
  fs::permissions(bin / "curl", fs::perms::owner_all);
  // The journey takes several minutes on a loaded machine; the limit only catches a hung page.
  Report r = run(script, {{"QUOR_TEST_PAGES", pages.string()},
                          {"QUOR_ENDPOINTS_FILE", (work / "endpoints.json").string()},
                          {"PATH", bin.string() + ":" + std::getenv("PATH")},
                          {"QUOR_TEST_TIMEOUT", "1300"},
                          {"QUOR_TEST_SCREENSHOT", (shots / "journey-end.png").string()}});
  const Json& out = r["result"];
  ASSERT_TRUE(out.is_object()) << "the script's result: " << out.dump().substr(0, 2000);

  // Every control on the way was drawn by the page at a usable size, nothing overflowed.
  EXPECT_EQ(out["faults"], Json::array()) << out["steps"];
  // What was typed and imported is what the project holds.
  EXPECT_EQ(out["typed"]["project"]["name"], project_name);
  EXPECT_EQ(out["typed"]["project"]["modId"], "gluehmod");
  EXPECT_EQ(out["typed"]["project"]["author"], "Jörg Müller");
  EXPECT_EQ(out["typed"]["picture"], Json({"220,40,40", "40,200,60", "40,80,220"})) << "the imported picture";
  EXPECT_EQ(out["typed"]["procedure"]["name"], procedure_name);
  EXPECT_EQ(out["typed"]["procedure"]["chat"], chat_text);
  EXPECT_EQ(out["typed"]["procedure"]["actions"], Json({"give", "chat", "chat"}));
  // Every tick, choice and picture of the way is in the project (keys in any order).
  const auto same = [](const Json& a) { return nlohmann::json::parse(a.dump()); };
  EXPECT_EQ(same(out["made"]["block"]), same(Json::parse(R"({"name": ")" + block_name + R"(", "faces": 6, "distinctFaces": 6,
      "sound": "glass", "transparent": true, "requiresTool": true, "variants": ["lit=true"], "inventory": 9})")));
  EXPECT_EQ(same(out["made"]["item"]), same(Json::parse(R"({"name": "switch", "tab": "custom:gluehtab", "glint": true,
      "fireResistant": true, "picture": true})")));
  EXPECT_EQ(same(out["made"]["food"]), same(Json::parse(R"({"hunger": 6, "saturation": 0.6, "alwaysEdible": true})")));
  EXPECT_EQ(same(out["made"]["tab"]), same(Json::parse(R"([["gluehtab", "Glüh-Tab", "switch"]])")));
  EXPECT_EQ(same(out["made"]["entity"]), same(Json::parse(R"({"model": "zombie", "hostile": false,
      "goals": ["followParent", "tempt"], "flags": ["fireImmune", "silent"]})")));
  EXPECT_EQ(same(out["made"]["gui"]), same(Json::parse(R"([["gluehofen", true, 3]])")));
  EXPECT_EQ(same(out["made"]["recipe"]), same(Json::parse(R"([["crafting_shaped", "gluehmod:switch", "ABA|BCB|ABA",
      "gluehmod:)" + block_name + R"( gluehmod:switch minecraft:diamond"]])")));
  // Renamed, gem -> juwel, the recipe follows on screen; the delete names the recipe first and
  // marks it afterwards; Export and Run refuse the project naming the missing item in German,
  // and once the recipe is gone too nothing is marked (the project that goes on is whole).
  const Json& refs = out["references"];
  const auto shows = [&](const char* key, const std::string& part) {
    EXPECT_NE(refs.value(key, "").find(part), std::string::npos) << key << ": " << refs;
  };
  const std::string refusal = "Rezept „edelstein_aus_diamant“ verweist bei „Ergebnis“ auf „gluehmod:juwel“";
  shows("before", "→ gem x1");
  shows("renamed", "→ juwel x1");
  shows("question", "Rezept „edelstein_aus_diamant“ (Ergebnis)");
  EXPECT_EQ(refs["mark"], "Verweis fehlt");
  shows("exportRefusal", "Export nicht möglich: " + refusal);
  shows("runRefusal", "Das Projekt verweist auf Fehlendes: " + refusal);
  EXPECT_EQ(refs.value("lastQuestion", "").find("verweisen"), std::string::npos) << refs;
  EXPECT_EQ(refs["marksLeft"], 0);
  // The entity renamed, gluehzombie -> gluehwaechter: the recipe making its spawn egg follows.
  shows("eggBefore", "→ gluehzombie_spawn_egg x1");
  shows("eggRenamed", "→ gluehwaechter_spawn_egg x1");
  EXPECT_EQ(out["made"]["eggRecipe"], Json::array({"gluehmod:gluehwaechter_spawn_egg"}));
  // Saved and opened again: the same document, and the file holds it (keys in any order).
  EXPECT_EQ(same(out["before"]), same(out["after"]));
  ASSERT_TRUE(fs::exists(saved));
  EXPECT_EQ(same(Json::parse(testkit::slurp(saved))), same(out["before"]));
  const std::string mod_id = out["before"].value("modId", "");

  // Every exported tree and the generator's compile against their loader's stand-in.
  const std::pair<std::string, std::string> stub_of[] = {{"forge", "forge-1.20.1"},
                                                         {"fabric", "fabric-1.20.1"},
                                                         {"neoforge", "neoforge-1.21.1"}};
  std::map<std::string, fs::path> stubs;
  for (const auto& [loader, dir] : stub_of) {
    stubs[loader] = work / "stubs" / dir;
    ASSERT_EQ(compile_stubs(dir, stubs[loader]), "") << dir;
  }
  for (size_t i = 0; i < 3; ++i) {
    const std::string loader = stub_of[i].first;
    ASSERT_TRUE(fs::exists(zips[i])) << loader << " export: " << out["exports"];
    const fs::path tree = work / ("tree-" + loader);
    util::extract_archive(zips[i], tree);
    EXPECT_EQ(compile_tree(tree, stubs[loader], work / ("javac-" + loader)), "") << "the " << loader << " export";
    // The recipe names the renamed entity's spawn egg as the mod registers it.
    if (loader != "neoforge") {
      EXPECT_EQ(Json::parse(
                    testkit::slurp(tree / "src/main/resources/data/gluehmod/recipes/ei_aus_diamant.json"))["result"]["item"],
                "gluehmod:gluehwaechter_spawn_egg")
          << loader;
    }
  }
  const fs::path generated = home_ / ".quorlauncher" / "Kilnworks" / "temp" / mod_id;
  EXPECT_TRUE(fs::exists(generated / "build.gradle")) << out["run"];
  EXPECT_EQ(Json::parse(testkit::slurp(generated /
                                       "src/main/resources/data/gluehmod/recipes/ei_aus_diamant.json"))["result"]["item"],
            "gluehmod:gluehwaechter_spawn_egg");
  EXPECT_EQ(compile_tree(generated / "src", stubs["forge"], work / "javac-generated"), "") << "the generated tree";
}

}  // namespace
