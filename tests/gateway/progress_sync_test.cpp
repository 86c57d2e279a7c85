// Saving progress merges into the stored copy: devices pushing their own
// snapshots, one after the other or many at once, lose none of each other's
// attempts and are all answered; a save that cannot land in time is answered
// busy, never failed.

#include <gtest/gtest.h>

#include <latch>
#include <set>
#include <thread>
#include <vector>

#include "gateway_fixture.h"
#include "iso_time.h"
#include "session_token.h"
#include "test_store.h"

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

// One learner on sixteen devices at once (a lab sharing an institute login,
// say), each with a session and a connection of its own, saving as fast as it
// is answered, over a record long enough that every merge takes a while: the
// saves meet all the time, yet every one is answered 200, and every attempt so
// acknowledged is in the stored copy.
TEST(ProgressSync, SixteenDevicesSavingAtOnceAllLand) {
  RunningGateway gateway;
  gateway.add_institute_login("AB12", "secret-1");
  constexpr int kDevices = 16;
  constexpr int kSavesEach = 25;  // within a feature's history, so nothing acknowledged may age out
  constexpr int kPastFeatures = 60;
  constexpr double kFirstAttempt = 1777593600000.0;  // 2026-05-01
  // Years of practice already stored: what every merge reads and writes back.
  json years = {{"features", json::object()}};
  for (int feature = 0; feature < kPastFeatures; ++feature) {
    json history = json::array();
    for (int i = 0; i < 50; ++i) history.push_back({{"score", 60}, {"at", *format_iso_millis(1.7e12 + i * 1e7)}});
    years["features"]["past_" + std::to_string(feature)] = {{"attempts", 50}, {"history", history}};
  }
  // Each device has a session of its own, made in the store: sixteen password checks would only slow the test.
  const std::int64_t account = gateway.store().find_by_login_uid("AB12")->id;
  const std::int64_t now = now_millis() / 1000;
  std::vector<std::string> sessions;
  for (int device = 0; device < kDevices; ++device) {
    sessions.push_back(new_session_token());
    gateway.store().add_session(session_token_digest(sessions.back()), account, now + 3600, now);
  }
  ASSERT_EQ(
      gateway.post({{"action", "save_progress_by_uid"}, {"uid", "AB12"}, {"progress", years}}, bearer(sessions.front()))
          .status,
      200);

  std::vector<std::vector<std::string>> acknowledged(kDevices);
  std::vector<std::vector<std::string>> refused(kDevices);
  std::latch ready(kDevices);
  std::vector<std::thread> devices;
  for (int device = 0; device < kDevices; ++device) {
    devices.emplace_back([&, device] {
      auto client = gateway.client();
      client.set_keep_alive(true);
      const std::string feature = "device_" + std::to_string(device);
      ready.arrive_and_wait();
      for (int save = 0; save < kSavesEach; ++save) {
        const std::string at = *format_iso_millis(kFirstAttempt + save * kDevices + device);
        const std::string body =
            json{{"action", "save_progress_by_uid"}, {"uid", "AB12"}, {"progress", device_snapshot(feature, 70, at)}}
                .dump();
        const auto reply = client.Post("/", bearer(sessions[device]), body, "application/json");
        if (reply && reply->status == 200) {
          acknowledged[device].push_back(at);
        } else {
          refused[device].push_back(reply ? std::to_string(reply->status) + " " + reply->body : "no answer");
        }
      }
    });
  }
  for (auto& device : devices) device.join();

  const json stored = json::parse(gateway.store().find_by_login_uid("AB12")->progress);
  for (int device = 0; device < kDevices; ++device) {
    EXPECT_EQ(refused[device], std::vector<std::string>{}) << "device " << device;
    std::set<std::string> kept;
    for (const json& entry : stored["features"]["device_" + std::to_string(device)]["history"])
      kept.insert(entry["at"]);
    for (const std::string& at : acknowledged[device]) EXPECT_TRUE(kept.count(at)) << "device " << device << ": " << at;
  }
  EXPECT_EQ(stored["features"].size(), std::size_t{kPastFeatures + kDevices})
      << "the record saved before is kept whole";
}

// A save that still cannot land by the request's deadline is not a failure:
// the answer says the server is busy and when to send it again.
TEST(ProgressSync, ASaveThatCannotLandInTimeIsAnsweredBusy) {
  GatewayOptions options;
  options.settings.request_deadline = std::chrono::milliseconds(100);
  RunningGateway gateway(options);
  const std::string token = gateway.register_email_account("mira@example.com");
  drop_progress_writes(gateway.store_location());
  const HttpReply reply =
      gateway.post({{"action", "save_progress"}, {"progress", device_snapshot("jam", 60, "2026-03-01T10:00:00.000Z")}},
                   bearer(token));
  EXPECT_EQ(reply.status, 503) << reply.body.dump();
  EXPECT_EQ(reply.body.value("success", true), false);
  ASSERT_TRUE(reply.body["retry_after_seconds"].is_number_unsigned()) << reply.body.dump();
  const auto seconds = reply.body["retry_after_seconds"].get<unsigned>();
  EXPECT_GE(seconds, 1u);
  EXPECT_LE(seconds, 10u);
  const auto header = reply.headers.find("Retry-After");
  ASSERT_NE(header, reply.headers.end());
  EXPECT_EQ(header->second, std::to_string(seconds));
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
