// Load on the account gateway: several devices per learner push their
// progress at once, over loopback, with the emulator's unsigned tokens, for a
// bounded time (at most 20 s). Prints requests per second and the p50 / p99
// latency, then checks that every learner's stored history holds the latest
// attempts of all their devices (none lost to a concurrent save).

#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base64url.h"
#include "iso_time.h"
#include "progress_merge.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;
using voxwell::gateway::encode_base64url;
using voxwell::gateway::format_iso_millis;
using voxwell::gateway::merge_progress_snapshots;
using voxwell::gateway::progress_snapshot_json;

constexpr const char* kProject = "demo-bench";
constexpr int kLearners = 4;
constexpr int kDevicesPerLearner = 2;
constexpr double kMaxSeconds = 20;
constexpr std::size_t kMaxRequestsPerDevice = 200'000;
constexpr double kFirstAttemptMillis = 1777593600000.0;  // 2026-05-01

std::string emulator_token(const std::string& email) {
  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const json claims = {{"iss", std::string("https://securetoken.google.com/") + kProject},
                       {"aud", kProject},
                       {"iat", now},
                       {"auth_time", now},
                       {"exp", now + 3600},
                       {"sub", "uid-" + email},
                       {"email", email},
                       {"email_verified", true},
                       {"firebase", {{"sign_in_provider", "password"}}}};
  return encode_base64url(R"({"alg":"none","typ":"JWT"})") + "." + encode_base64url(claims.dump()) + ".";
}

struct Gateway {
  pid_t pid = -1;
  int port = 0;
};

Gateway start_gateway(const std::string& program, const std::string& db) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    freopen("/dev/null", "w", stderr);
    execl(program.c_str(), program.c_str(), "--db", db.c_str(), "--listen", "127.0.0.1:0", "--firebase-project",
          kProject, "--firebase-emulator", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string line;
  char c;
  while (read(out[0], &c, 1) == 1 && c != '\n') line.push_back(c);
  close(out[0]);
  if (!line.starts_with("listening on ")) throw std::runtime_error("gateway did not start: " + line);
  return {pid, std::stoi(line.substr(line.rfind(':') + 1))};
}

struct Device {
  std::string email, token;
  int index = 0;  // across all devices, to make attempt times unique
  json snapshot = json::object();
  std::vector<std::string> sent_times;
  std::vector<double> latencies_ms;
  std::size_t failures = 0;
};

// One device: add an attempt, push the whole snapshot, merge the answer, as the app does.
void run_device(Device& device, int port, Clock::time_point until, int device_count) {
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  const httplib::Headers headers = {{"Authorization", "Bearer " + device.token}};
  for (std::size_t n = 0; Clock::now() < until && n < kMaxRequestsPerDevice; ++n) {
    const std::string at =
        *format_iso_millis(kFirstAttemptMillis + static_cast<double>(n * device_count + device.index));
    json& jam = device.snapshot["features"]["jam"];
    if (!jam.is_object()) jam = {{"attempts", 0}, {"total_score", 0}, {"history", json::array()}};
    jam["attempts"] = jam.value("attempts", 0) + 1;
    jam["total_score"] = jam.value("total_score", 0) + 70;
    jam["last_score"] = 70;
    jam["history"].push_back({{"score", 70}, {"at", at}});
    device.snapshot["updated_at"] = at;
    device.sent_times.push_back(at);
    const std::string body =
        json{{"action", "save_progress"}, {"email", device.email}, {"source", "auto"}, {"progress", device.snapshot}}
            .dump();
    const auto started = Clock::now();
    const auto response = client.Post("/", headers, body, "application/json");
    device.latencies_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
    if (!response || response->status != 200) {
      ++device.failures;
      continue;
    }
    device.snapshot =
        progress_snapshot_json(merge_progress_snapshots(device.snapshot, json::parse(response->body)["progress"]));
  }
}

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

}  // namespace

int main(int argc, char** argv) {
  std::string program = VOXWELL_GATEWAY_PROGRAM;
  double seconds = 10;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--seconds") seconds = std::min(kMaxSeconds, std::max(1.0, std::stod(argv[i + 1])));
    if (arg == "--gateway") program = argv[i + 1];
  }
  const auto folder = std::filesystem::temp_directory_path() / ("voxwell-gateway-load-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const Gateway gateway = start_gateway(program, (folder / "load.db").string());

  std::vector<Device> devices;
  httplib::Client setup("127.0.0.1", gateway.port);
  for (int learner = 0; learner < kLearners; ++learner) {
    const std::string email = "learner" + std::to_string(learner) + "@example.com";
    const std::string token = emulator_token(email);
    setup.Post("/", {{"Authorization", "Bearer " + token}},
               json{{"action", "register_profile"}, {"name", "Learner"}}.dump(), "application/json");
    for (int d = 0; d < kDevicesPerLearner; ++d) {
      Device device;
      device.email = email;
      device.token = token;
      device.index = static_cast<int>(devices.size());
      devices.push_back(std::move(device));
    }
  }

  const auto started = Clock::now();
  const auto until = started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  std::vector<std::thread> threads;
  for (Device& device : devices) {
    threads.emplace_back(run_device, std::ref(device), gateway.port, until, static_cast<int>(devices.size()));
  }
  for (auto& thread : threads) thread.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();

  std::vector<double> latencies;
  std::size_t failures = 0;
  for (const Device& device : devices) {
    latencies.insert(latencies.end(), device.latencies_ms.begin(), device.latencies_ms.end());
    failures += device.failures;
  }

  // Every learner's stored history must be the latest attempts of all of their devices.
  int learners_intact = 0;
  for (int learner = 0; learner < kLearners; ++learner) {
    const Device& first = devices[static_cast<std::size_t>(learner * kDevicesPerLearner)];
    std::set<std::string> sent;
    for (int d = 0; d < kDevicesPerLearner; ++d) {
      const Device& device = devices[static_cast<std::size_t>(learner * kDevicesPerLearner + d)];
      sent.insert(device.sent_times.begin(), device.sent_times.end());
    }
    std::vector<std::string> expected(sent.begin(), sent.end());
    if (expected.size() > 50) expected.erase(expected.begin(), expected.end() - 50);
    const auto response =
        setup.Post("/", {{"Authorization", "Bearer " + first.token}}, R"({"action":"sync_login"})", "application/json");
    std::vector<std::string> stored;
    if (response && response->status == 200) {
      const json progress = json::parse(response->body)["progress"];
      for (const json& entry : progress["features"]["jam"]["history"]) stored.push_back(entry["at"]);
    }
    if (stored == expected) ++learners_intact;
  }

  kill(gateway.pid, SIGTERM);
  waitpid(gateway.pid, nullptr, 0);
  std::filesystem::remove_all(folder);

  std::printf("\nAccount gateway under load (save_progress, %d learners x %d devices, loopback, %.1f s):\n", kLearners,
              kDevicesPerLearner, elapsed);
  std::printf("  requests                      %8zu  (%zu failed)\n", latencies.size(), failures);
  std::printf("  throughput                    %8.1f req/s\n", static_cast<double>(latencies.size()) / elapsed);
  std::printf("  latency p50                   %8.2f ms\n", percentile(latencies, 0.50));
  std::printf("  latency p99                   %8.2f ms\n", percentile(latencies, 0.99));
  std::printf("  learners with no lost attempt %8d of %d\n", learners_intact, kLearners);
  return failures == 0 && learners_intact == kLearners ? 0 : 1;
}
