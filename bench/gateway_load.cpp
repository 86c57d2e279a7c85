// Load on the account gateway: every learner has several devices pushing their
// progress, as the app does (add an attempt, push the whole snapshot, merge
// the answer), with the emulator's unsigned tokens, for a bounded time. A save
// that fails is retried once at once; a failure of the retry is one a learner
// would see. Prints saves per second and the p50 / p99 latency (from when each
// save was due, so a stall is counted in full), then checks that every
// acknowledged save is in what the store holds.
//
// Without --url it starts the built gateway itself on a SQLite file (or the
// store --db names); with --url it loads a gateway already serving there (for
// example nginx in front of several instances). --rate paces the saves; 0
// sends each device's next save as soon as the last is answered.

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
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base64url.h"
#include "iso_time.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;
using voxwell::gateway::encode_base64url;
using voxwell::gateway::format_iso_millis;

constexpr const char* kProject = "demo-bench";
constexpr double kMaxSeconds = 120;
constexpr std::size_t kHistoryLimit = 50;
constexpr double kFirstAttemptMillis = 1777593600000.0;  // 2026-05-01

struct Options {
  std::string program = VOXWELL_GATEWAY_PROGRAM;
  std::string url;  // empty: start the program
  std::string db;   // for the started program; empty: a SQLite file of our own
  std::string label = "gateway";
  double seconds = 10;
  int learners = 4;
  int devices_per_learner = 2;
  double rate = 0;  // saves per second in all; 0: as fast as answers come
};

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

struct StartedGateway {
  pid_t pid = -1;
  std::string url;
};

StartedGateway start_gateway(const std::string& program, const std::string& db) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    if (!freopen("/dev/null", "w", stderr)) _exit(127);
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
  return {pid, line.substr(13)};
}

httplib::Client client_for(const std::string& url) {
  httplib::Client client(url);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  client.set_connection_timeout(5);
  client.set_read_timeout(15);
  client.enable_server_certificate_verification(false);
  return client;
}

struct Device {
  std::string email, token;
  int index = 0;  // across all devices, to make attempt times unique
  json snapshot = json::object();
  std::vector<std::string> sent_times;
  std::vector<double> latencies_ms;
  std::size_t retried = 0;      // first tries that failed
  std::size_t seen = 0;         // retries that failed too: errors a learner would see
  std::size_t unconfirmed = 0;  // answers that did not hold the attempt just sent
};

// Does the answer hold the attempt? (An attempt older than a full history's oldest has rightly gone.)
bool holds_attempt(const json& progress, const std::string& at) {
  const json& history = progress["features"]["jam"]["history"];
  if (!history.is_array()) return false;
  for (const json& entry : history) {
    if (entry.value("at", "") == at) return true;
  }
  return history.size() == kHistoryLimit && at < history.front().value("at", "");
}

void run_device(Device& device, const std::string& url, Clock::time_point start, Clock::time_point until,
                double interval_seconds, int device_count) {
  auto client = client_for(url);
  const httplib::Headers headers = {{"Authorization", "Bearer " + device.token}};
  for (std::size_t n = 0;; ++n) {
    auto due = Clock::now();
    if (interval_seconds > 0) {
      // Devices are spread over the interval, so the saves arrive evenly rather than all at once.
      const double offset =
          interval_seconds * (static_cast<double>(n) + static_cast<double>(device.index) / device_count);
      due = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(offset));
      std::this_thread::sleep_until(due);
    }
    if (due >= until) break;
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
    auto response = client.Post("/", headers, body, "application/json");
    if (!response || response->status != 200) {
      ++device.retried;
      response = client.Post("/", headers, body, "application/json");
    }
    device.latencies_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - due).count());
    if (!response || response->status != 200) {
      ++device.seen;
      continue;
    }
    json progress = std::move(json::parse(response->body)["progress"]);
    if (!holds_attempt(progress, at)) ++device.unconfirmed;
    // The answer is the stored copy merged with this very snapshot, so it holds
    // everything the device has: the app's own merge would give it back unchanged.
    device.snapshot = std::move(progress);
  }
}

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

Options parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    const std::string value = argv[i + 1];
    if (arg == "--seconds") options.seconds = std::clamp(std::stod(value), 1.0, kMaxSeconds);
    if (arg == "--gateway") options.program = value;
    if (arg == "--url") options.url = value;
    if (arg == "--db") options.db = value;
    if (arg == "--label") options.label = value;
    if (arg == "--learners") options.learners = std::max(1, std::stoi(value));
    if (arg == "--devices") options.devices_per_learner = std::max(1, std::stoi(value));
    if (arg == "--rate") options.rate = std::max(0.0, std::stod(value));
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  // A connection the server or proxy has closed must fail one request, not end the run.
  signal(SIGPIPE, SIG_IGN);
  const Options options = parse_options(argc, argv);
  const auto folder = std::filesystem::temp_directory_path() / ("voxwell-gateway-load-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  StartedGateway started;
  std::string url = options.url;
  if (url.empty()) {
    started = start_gateway(options.program, options.db.empty() ? (folder / "load.db").string() : options.db);
    url = started.url;
  }

  std::vector<Device> devices;
  auto setup = client_for(url);
  for (int learner = 0; learner < options.learners; ++learner) {
    // Unique per run, so runs against one lasting database do not meet each other's learners.
    const std::string email = "learner" + std::to_string(learner) + "-" + std::to_string(getpid()) + "@example.com";
    const std::string token = emulator_token(email);
    const auto registered =
        setup.Post("/", {{"Authorization", "Bearer " + token}},
                   json{{"action", "register_profile"}, {"name", "Learner"}}.dump(), "application/json");
    if (!registered || registered->status != 200) {
      std::cerr << "gateway_load: cannot register a learner at " << url << "\n";
      return 1;
    }
    for (int d = 0; d < options.devices_per_learner; ++d) {
      Device device;
      device.email = email;
      device.token = token;
      device.index = static_cast<int>(devices.size());
      devices.push_back(std::move(device));
    }
  }

  const double interval = options.rate > 0 ? static_cast<double>(devices.size()) / options.rate : 0;
  const auto start = Clock::now();
  const auto until =
      start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.seconds));
  std::vector<std::thread> threads;
  for (Device& device : devices) {
    threads.emplace_back(run_device, std::ref(device), url, start, until, interval, static_cast<int>(devices.size()));
  }
  for (auto& thread : threads) thread.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

  std::vector<double> latencies;
  std::size_t retried = 0, seen = 0, unconfirmed = 0;
  for (const Device& device : devices) {
    latencies.insert(latencies.end(), device.latencies_ms.begin(), device.latencies_ms.end());
    retried += device.retried;
    seen += device.seen;
    unconfirmed += device.unconfirmed;
  }

  // Every learner's stored history must be the latest attempts of all of their
  // devices. A fresh connection: the setup one has long been idle.
  auto check = client_for(url);
  int learners_intact = 0;
  for (int learner = 0; learner < options.learners; ++learner) {
    const auto first = static_cast<std::size_t>(learner * options.devices_per_learner);
    std::set<std::string> sent;
    for (int d = 0; d < options.devices_per_learner; ++d) {
      const Device& device = devices[first + static_cast<std::size_t>(d)];
      sent.insert(device.sent_times.begin(), device.sent_times.end());
    }
    std::vector<std::string> expected(sent.begin(), sent.end());
    if (expected.size() > kHistoryLimit) expected.erase(expected.begin(), expected.end() - kHistoryLimit);
    const httplib::Headers headers = {{"Authorization", "Bearer " + devices[first].token}};
    auto response = check.Post("/", headers, R"({"action":"sync_login"})", "application/json");
    if (!response || response->status != 200) {
      response = check.Post("/", headers, R"({"action":"sync_login"})", "application/json");
    }
    std::vector<std::string> stored;
    if (response && response->status == 200) {
      const json progress = json::parse(response->body)["progress"];
      for (const json& entry : progress["features"]["jam"]["history"]) stored.push_back(entry["at"]);
    }
    if (stored == expected) {
      ++learners_intact;
    } else {
      std::vector<std::string> missing;
      std::set_difference(expected.begin(), expected.end(), stored.begin(), stored.end(), std::back_inserter(missing));
      std::cerr << "gateway_load: " << devices[first].email << ": "
                << (response ? "HTTP " + std::to_string(response->status) : std::string("no answer")) << ", "
                << stored.size() << " stored, " << missing.size() << " of the latest " << expected.size() << " missing"
                << (missing.empty() ? "" : ", first " + missing.front()) << "\n";
    }
  }

  if (started.pid > 0) {
    kill(started.pid, SIGTERM);
    waitpid(started.pid, nullptr, 0);
  }
  std::filesystem::remove_all(folder);

  const bool whole = seen == 0 && unconfirmed == 0 && learners_intact == options.learners;
  std::printf("\nAccount gateway under load: %s (save_progress, %d learners x %d devices, %.1f s):\n",
              options.label.c_str(), options.learners, options.devices_per_learner, elapsed);
  std::printf("  saves                          %8zu\n", latencies.size());
  std::printf("  throughput                     %8.1f saves/s\n", static_cast<double>(latencies.size()) / elapsed);
  std::printf("  latency p50                    %8.2f ms\n", percentile(latencies, 0.50));
  std::printf("  latency p99                    %8.2f ms\n", percentile(latencies, 0.99));
  std::printf("  first tries that failed        %8zu\n", retried);
  std::printf("  failures after one retry       %8zu\n", seen);
  std::printf("  answers missing their attempt  %8zu\n", unconfirmed);
  std::printf("  learners with no lost attempt  %8d of %d\n", learners_intact, options.learners);
  std::printf("FIGURES %s %.1f %.2f %.2f %zu %zu %s\n", options.label.c_str(),
              static_cast<double>(latencies.size()) / elapsed, percentile(latencies, 0.50), percentile(latencies, 0.99),
              retried, seen, whole ? "none-lost" : "LOST");
  return whole ? 0 : 1;
}
