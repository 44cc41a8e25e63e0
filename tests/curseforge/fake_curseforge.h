#pragma once
#include <chrono>
#include <string>
#include <vector>

#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>

#include "app/config.h"
#include "base/clock.h"
#include "base/coro.h"
#include "base/endpoints.h"
#include "base/json.h"
#include "curseforge/client.h"
#include "kit/fake_server.h"
#include "kit/zipfix.h"
#include "util/digest.h"

// A fake CurseForge API and file CDN on the test kit's servers, a stand-in for the core's
// clock that records the sender's waits instead of sleeping, and a runner for coroutines.
namespace quor::curseforge::fake {

using testkit::FakeResponse;

// The core's clock replaced by a test clock for this object's lifetime: the sender's waits
// return at once and are recorded, in order, with the time they add up to.
class RecordingClock {
 public:
  std::vector<long> waits() const {
    std::vector<long> out;
    auto all = clock_.waits();
    for (size_t i = from_; i < all.size(); ++i) out.push_back(all[i].count());
    return out;
  }
  std::chrono::milliseconds elapsed() const {
    std::chrono::milliseconds sum{0};
    for (long w : waits()) sum += std::chrono::milliseconds(w);
    return sum;
  }
  void clear() { from_ = clock_.waits().size(); }

 private:
  base::TestClock clock_;
  size_t from_ = 0;
};

// Runs a coroutine on the task pool and waits for it here (rethrowing its error).
template <class T>
T run(asio::awaitable<T> work) {
  return asio::co_spawn(base::task_executor(), std::move(work), asio::use_future).get();
}

inline std::string jar_bytes(const std::string& mod_id) {
  return testkit::make_zip({testkit::FixEntry::file("fabric.mod.json", R"({"id":")" + mod_id + R"(","version":"1"})")});
}

// The service's file record; `hash` "sha1" (right), "md5" (right), "wrong" or "none".
inline Json file_record(int64_t id, const std::string& name, const std::string& bytes,
                        const std::vector<std::string>& versions, const std::string& url, const std::string& hash = "sha1") {
  Json f = {{"id", id}, {"fileName", name}};
  f["downloadUrl"] = url.empty() ? Json(nullptr) : Json(url);
  f["gameVersions"] = versions;
  Json hs = Json::array();
  if (hash == "sha1") hs.push_back({{"value", util::sha1_hex(bytes)}, {"algo", 1}});
  if (hash == "md5") hs.push_back({{"value", util::md5_hex(bytes)}, {"algo", 2}});
  if (hash == "wrong") hs.push_back({{"value", std::string(40, '0')}, {"algo", 1}});
  f["hashes"] = hs;
  return f;
}

class FakeCurseForge {
 public:
  FakeCurseForge() {
    base::set_endpoint_override("curseforge", api.base_url());
    base::set_endpoint_override("curseforge-cdn", cdn.base_url());
  }
  ~FakeCurseForge() {
    base::set_endpoint_override("curseforge", "");
    base::set_endpoint_override("curseforge-cdn", "");
  }

  // A file body served by the CDN under /dl/NAME; answers its address.
  std::string serve(const std::string& name, const std::string& bytes) {
    cdn.route("/dl/" + name, FakeResponse::bytes(bytes));
    return cdn.url("/dl/" + name);
  }

  void answer(const std::string& path, const Json& data, int status = 200) {
    api.route("/v1" + path, FakeResponse::json(to_compact(Json{{"data", data}}), status));
  }

  std::vector<testkit::FakeRequest> api_requests() const { return api.requests(); }

  testkit::FakeServer api;
  testkit::FakeServer cdn;
};

// Stores the key in the settings the commands read.
inline void set_key(const std::string& key) {
  auto cfg = app::load_config();
  cfg.curseforge_api_key = key;
  app::save_config(cfg);
}

}  // namespace quor::curseforge::fake
