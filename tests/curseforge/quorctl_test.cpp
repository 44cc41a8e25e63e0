// The CurseForge commands through the real headless binary, against the fake service.
#include <gtest/gtest.h>

#include "fake_curseforge.h"
#include "kit/quorctl.h"
#include "kit/temp_home.h"

namespace quor::curseforge {
namespace {
using fake::file_record;
using testkit::FakeResponse;
using testkit::run_quorctl;

TEST(CurseforgeQuorctl, SearchAndInstall) {
  testkit::TempHome home;
  fake::FakeCurseForge cf;
  // The mod list asks Modrinth about jars without an icon; the API fake answers that too.
  cf.api.route("/v2/version_files", FakeResponse::json("{}"));
  // The binary reads service addresses from the file named in QUOR_ENDPOINTS_FILE; all three
  // services, Modrinth included, point at the fakes.
  testkit::spit(home.path() / "endpoints.json", to_compact(Json{{"curseforge", cf.api.base_url()},
                                                                {"curseforge-cdn", cf.cdn.base_url()},
                                                                {"modrinth", cf.api.base_url()}}));
  const std::map<std::string, std::optional<std::string>> env{
      {"QUOR_ENDPOINTS_FILE", (home.path() / "endpoints.json").string()}};
  // Runs one command of the binary in the temporary home; the result's answer holds its JSON
  // reply.
  auto run = [&](const std::string& cmd, const Json& args) { return run_quorctl(home.path(), cmd, to_compact(args), env); };
  const Json search_args{{"query", "sodium"}, {"loader", "fabric"}, {"gameVersion", "1.20.1"}};

  // Without a stored key the search answers with an error and sends no request.
  EXPECT_EQ(run("curseforge_search", {{"query", "394468"}, {"loader", ""}, {"gameVersion", ""}}).answer,
            Json({{"error", "Kein CurseForge-API-Key hinterlegt („curseforge_api_key“ in config.json)."}}));
  EXPECT_EQ(cf.api.request_count(), 0u);

  testkit::spit(home.data() / "config.json", R"({"curseforge_api_key": "secret"})");
  // The first 503 is retried, so the search makes two requests.
  cf.api.script("/v1/mods/search",
                {FakeResponse::with_status(503),
                 FakeResponse::json(R"({"data":[{"id":394468,"name":"Sodium","slug":"sodium","authors":[{"name":"jellysquid3"}],
                                    "logo":{"url":"https://x/s.png"},"downloadCount":1e6,"thumbsUpCount":3}]})")});
  auto found = run("curseforge_search", search_args);
  // The hit maps id to a string project_id, downloadCount 1e6 to the integer 1000000,
  // thumbsUpCount to follows and the logo URL to icon_url; fields the service omits become empty
  // text or empty lists.
  EXPECT_EQ(found.answer,
            parse_strict(R"({"ok":{"hits":[{"project_id":"394468","slug":"sodium","title":"Sodium","description":"",)"
                         R"("author":"jellysquid3","downloads":1000000,"follows":3,"icon_url":"https://x/s.png",)"
                         R"("categories":[],"versions":[],"project_type":"mod"}],"total_hits":1}})"));
  EXPECT_EQ(cf.api.requests_to("/v1/mods/search").size(), 2u);

  // A 500, which is not retried, still yields the throttling message that points to entering the
  // numeric project id.
  cf.api.route("/v1/mods/search", FakeResponse::with_status(500));
  EXPECT_EQ(run("curseforge_search", search_args).answer,
            Json({{"error",
                   "CurseForge ist gerade gedrosselt (Rate-Limit) oder nicht erreichbar. Gleich erneut versuchen "
                   "— oder die Projekt-ID (Zahl) von der CurseForge-Mod-Seite eingeben."}}));

  // save_profile answers with the new profile's id, which the install and the mod list then use.
  auto id = run("save_profile", {{"profile", {{"name", "CF"}, {"loader", "fabric"}}}}).answer["ok"]["id"].get<std::string>();
  auto jar = fake::jar_bytes("sodium");
  // The only file lacks downloadUrl, so the install goes through the download-url endpoint.
  cf.answer("/mods/394468/files", Json::array({file_record(5, "sodium-fabric.jar", jar, {"1.20.1", "Fabric"}, "")}));
  cf.api.route("/v1/mods/394468/files/5/download-url", FakeResponse::json(to_compact(Json{{"data", cf.serve("s.jar", jar)}})));
  auto installed = run("curseforge_install",
                       {{"profileId", id}, {"projectId", "394468"}, {"loader", "fabric"}, {"gameVersion", "1.20.1"}});
  EXPECT_EQ(installed.answer, Json({{"ok", "sodium-fabric.jar"}}));
  auto list = run("list_mods", {{"profileId", id}});
  EXPECT_EQ(list.answer["ok"][0]["filename"], "sodium-fabric.jar");
  EXPECT_FALSE(cf.cdn.requests().at(0).header("x-api-key")) << "the key goes to the API only";
  // Every request under /v1/ carries the stored key; the Modrinth /v2/ route is left out of this
  // check.
  for (const auto& r : cf.api.requests()) {
    if (r.path.rfind("/v1/", 0) == 0) {
      EXPECT_EQ(r.header("x-api-key"), "secret") << r.path;
    }
  }
}

}  // namespace
}  // namespace quor::curseforge
