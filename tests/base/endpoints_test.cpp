/*
 * Checks the endpoint overrides read from the file named by QUOR_ENDPOINTS_FILE: an override swaps
 * only the origin of a real URL and keeps its path and query, services left out keep their real
 * host, an override can also be set in code, and a broken file falls back to the real hosts. A
 * second test requires the README's service table to name exactly the services in kServices.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <set>
#include <string>

#include "base/endpoints.h"
#include "kit/temp_home.h"

using namespace quor::base;
using namespace quor::base;

TEST(Endpoints, OverrideReplacesOnlyTheOrigin) {
  quor::testkit::TempDir dir;
  auto file = dir.path() / "endpoints.json";
  // The modrinth override ends in a slash and the ms-login one does not; the cases below show that
  // either way the real path joins without a doubled slash, and a bare origin maps to the override
  // without its slash.
  quor::testkit::spit(file, R"({"modrinth": "http://127.0.0.1:4567/", "ms-login": "http://127.0.0.1:9"})");
  ::setenv("QUOR_ENDPOINTS_FILE", file.c_str(), 1);
  reload_endpoints();

  struct Case {
    Service service;
    const char* real;
    const char* want;
  };
  const Case cases[] = {
      {"modrinth", "https://api.modrinth.com/v2/search?query=a%20b&limit=20",
       "http://127.0.0.1:4567/v2/search?query=a%20b&limit=20"},
      {"modrinth", "https://api.modrinth.com", "http://127.0.0.1:4567"},
      {"ms-login", "https://login.microsoftonline.com/consumers/oauth2/v2.0/devicecode",
       "http://127.0.0.1:9/consumers/oauth2/v2.0/devicecode"},
      {"curseforge", "https://api.curseforge.com/v1/mods/search", "https://api.curseforge.com/v1/mods/search"},
  };
  for (const auto& c : cases) EXPECT_EQ(endpoint_url(c.service, c.real), c.want) << c.real;
  EXPECT_TRUE(endpoint_overridden("modrinth"));
  EXPECT_FALSE(endpoint_overridden("curseforge"));

  set_endpoint_override("curseforge", "http://127.0.0.1:1");
  EXPECT_EQ(endpoint_url("curseforge", "https://api.curseforge.com/v1/x"), "http://127.0.0.1:1/v1/x");

  // A broken file means the real hosts.
  quor::testkit::spit(file, "{broken");
  reload_endpoints();
  EXPECT_EQ(endpoint_url("modrinth", "https://api.modrinth.com/v2"), "https://api.modrinth.com/v2");
  ::unsetenv("QUOR_ENDPOINTS_FILE");
  reload_endpoints();
}

// The README's table of service names is what people point QUOR_ENDPOINTS_FILE with; it
// must name exactly the services of the table the code is checked against.
TEST(Endpoints, ReadmeTableNamesExactlyTheServices) {
  std::ifstream in(std::string(QUOR_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(in);
  std::set<std::string> documented;
  bool in_table = false;
  for (std::string line; std::getline(in, line);) {
    if (line == "| name | real origin |")
      in_table = true;
    else if (!in_table || line == "|---|---|")
      continue;
    else if (line.rfind("| ", 0) != 0)
      break;
    else {
      std::string names = line.substr(2, line.find(" |", 2) - 2);
      // Splitting "a, b": the comma at 1 gives "a" and moves at to 3, the last piece "b" runs to
      // the end, and at becomes 5, past the size, which ends the loop.
      for (size_t at = 0; at <= names.size();) {
        size_t comma = names.find(", ", at);
        documented.insert(names.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        at = comma == std::string::npos ? names.size() + 1 : comma + 2;
      }
    }
  }
  std::set<std::string> known;
  for (const auto& s : kServices) known.insert(std::string(s.name));
  EXPECT_EQ(documented, known);
}
