#pragma once

// A small HTTP/1.1 server on the loopback address that serves one file the
// ways a real server may: with byte ranges, ignoring them, slowly, breaking off
// part-way, or refusing. Connections are served one at a time, as the
// downloader makes them.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace voxwell::testing {

struct ServeRules {
  bool honour_ranges = true;
  // The first response stops after this many body bytes and the connection closes.
  std::optional<std::size_t> first_response_cut_after = std::nullopt;
  // Sent instead of the file.
  std::optional<int> refuse_with_status = std::nullopt;
  // A pause before each piece, so that a transfer can be watched or cancelled.
  std::chrono::milliseconds pause_per_piece{0};
};

class ModelServer {
 public:
  ModelServer(std::string body, ServeRules rules);
  ~ModelServer();
  ModelServer(const ModelServer&) = delete;
  ModelServer& operator=(const ModelServer&) = delete;

  std::string url() const;
  // The Range header of each request so far ("" when it had none).
  std::vector<std::string> ranges_asked() const;
  // Whether a client went away before its response was sent in full.
  bool client_left_early() const { return client_left_early_.load(); }

 private:
  void serve();
  void answer(int connection, bool first);

  std::string body_;
  ServeRules rules_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::string> ranges_;
  std::atomic<bool> client_left_early_{false};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

// A port on the loopback address that nothing listens on.
std::uint16_t closed_loopback_port();

}  // namespace voxwell::testing
