// Saving progress merges into the stored copy: two devices pushing their own
// snapshots, one after the other or at once, lose none of each other's attempts.

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "gateway_fixture.h"

namespace voxwell::gateway::testing {
namespace {

using nlohmann::json;

httplib::Headers bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

json device_snapshot(const std::string& feature, int score, const std::string& at) {
  return {{"updated_at", at},
          {"features",
           {{feature,
             {{"attempts", 1},
              {"total_score", score},
              {"best_score", score},
              {"last_score", score},
              {"history", {{{"score", score}, {"at", at}}}}}}}},
          {"timeline", {{at.substr(0, 10), {{"attempts", 1}, {"total_score", score}}}}}};
}

TEST(ProgressSync, SavesMergeBothDevicesAttempts) {
  RunningGateway gateway;
  const std::string token = gateway.register_email_account("mira@example.com");
  const auto save = [&](const json& progress) {
    return gateway.post({{"action", "save_progress"}, {"source", "auto"}, {"progress", progress}}, bearer(token));
  };
  ASSERT_EQ(save(device_snapshot("jam", 60, "2026-03-01T10:00:00.000Z")).status, 200);
  const HttpReply second = save(device_snapshot("jam", 90, "2026-03-02T10:00:00.000Z"));
  ASSERT_EQ(second.status, 200) << second.body.dump();
  const json& jam = second.body["progress"]["features"]["jam"];
  EXPECT_EQ(jam["history"].size(), 2u);
  EXPECT_EQ(jam["best_score"], 90);
  EXPECT_EQ(jam["last_score"], 90);

  const HttpReply older_text = save(device_snapshot("reading", 40, "2026-02-01T10:00:00.000Z").dump());
  ASSERT_EQ(older_text.status, 200) << "progress may arrive as JSON text";
  EXPECT_EQ(older_text.body["progress"]["features"].size(), 2u);
  EXPECT_EQ(older_text.body["progress"]["updated_at"], "2026-03-02T10:00:00.000Z");

  const HttpReply signed_in = gateway.post({{"action", "sync_login"}}, bearer(token));
  EXPECT_EQ(signed_in.body["progress"], older_text.body["progress"]) << "the stored copy comes back at sign-in";
}

TEST(ProgressSync, ConcurrentSavesLoseNothing) {
  RunningGateway gateway;
  gateway.add_institute_login("AB12", "secret-1");
  const std::string session = gateway.sign_in("AB12", "secret-1");
  constexpr int kDevices = 6;
  constexpr int kSavesEach = 5;
  std::vector<std::thread> devices;
  for (int device = 0; device < kDevices; ++device) {
    devices.emplace_back([&, device] {
      for (int save = 0; save < kSavesEach; ++save) {
        char at[64];
        std::snprintf(at, sizeof at, "2026-04-%02dT%02d:00:00.000Z", device + 1, save);
        const HttpReply reply = gateway.post(
            {{"action", "save_progress_by_uid"}, {"uid", "AB12"}, {"progress", device_snapshot("accent", 50, at)}},
            bearer(session));
        EXPECT_EQ(reply.status, 200);
      }
    });
  }
  for (auto& device : devices) device.join();
  const HttpReply final_state = gateway.post({{"action", "login_by_uid"}, {"uid", "AB12"}, {"password", "secret-1"}});
  EXPECT_EQ(final_state.body["progress"]["features"]["accent"]["history"].size(), kDevices * kSavesEach);
}

TEST(ProgressSync, ARecordIsBoundedWellBelowTheBodyLimit) {
  RunningGateway gateway;
  const std::string token = gateway.register_email_account("mira@example.com");
  json many = {{"features", json::object()}};
  for (int i = 0; i < 8000; ++i) many["features"]["feature_" + std::to_string(i)] = {{"attempts", 1}};
  ASSERT_LT(many.dump().size(), 1u << 20);
  EXPECT_EQ(gateway.post({{"action", "save_progress"}, {"progress", many}}, bearer(token)).status, 413);
  EXPECT_TRUE(gateway.store().find_by_email("mira@example.com")->progress.empty());
}

TEST(ProgressSync, OversizedMergedRecordIsRefusedAndKeepsTheStoredOne) {
  GatewayOptions options;
  options.settings.max_progress_bytes = 4096;
  RunningGateway gateway(options);
  const std::string token = gateway.register_email_account("mira@example.com");
  ASSERT_EQ(
      gateway
          .post({{"action", "save_progress"}, {"progress", device_snapshot("jam", 60, "2026-03-01T10:00:00.000Z")}},
                bearer(token))
          .status,
      200);
  json many = {{"features", json::object()}};
  for (int i = 0; i < 100; ++i) many["features"]["feature_" + std::to_string(i)] = {{"attempts", 1}};
  const HttpReply refused = gateway.post({{"action", "save_progress"}, {"progress", many}}, bearer(token));
  EXPECT_EQ(refused.status, 413);
  const HttpReply stored = gateway.post({{"action", "sync_login"}}, bearer(token));
  EXPECT_EQ(stored.body["progress"]["features"].size(), 1u);
}

}  // namespace
}  // namespace voxwell::gateway::testing
