// The gateway's HTTP(S) front: one POST endpoint at "/", CORS for the allowed
// origins, and a log line per request without secrets. Connections are served
// by a few event-driven threads, so an idle or slow client costs a socket, not
// a thread; each phase of a request has a deadline, each client address a
// share of the connections, and the requests themselves run on a bounded pool
// of workers.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gateway_actions.h"

namespace voxwell::gateway {

struct ServerSettings {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: any free port
  std::optional<std::string> tls_cert_file, tls_key_file;
  std::vector<std::string> extra_origins;
  // Proxies whose X-Forwarded-For names the client (the TLS proxy in front).
  std::vector<std::string> trusted_proxies;
  // Twice the largest progress record the store keeps.
  std::size_t max_body_bytes = 1u << 20;
  std::size_t max_header_bytes = 16u << 10;
  // A request's header must arrive within header_timeout of the connection
  // being ready for it (so an idle connection is closed after that long too),
  // its body within body_timeout after the header, and the answer must be
  // taken within write_timeout.
  std::chrono::milliseconds header_timeout{10'000};
  std::chrono::milliseconds body_timeout{30'000};
  std::chrono::milliseconds write_timeout{10'000};
  std::size_t max_connections = 10'000;
  std::size_t max_connections_per_address = 256;
  std::size_t io_threads = 2;
  std::size_t worker_threads = 16;
  std::size_t max_queued_requests = 1024;
};

bool is_loopback_host(const std::string& host);

class GatewayServer {
 public:
  // Throws std::runtime_error with a clear message when the settings cannot
  // serve (non-loopback address without TLS, unreadable TLS files).
  GatewayServer(ServerSettings settings, GatewayActions& actions);
  ~GatewayServer();

  // Binds the address; returns the port (the real one when 0 was asked for).
  int bind();
  // Serves until stop().
  void run();
  void stop();
  std::string url() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace voxwell::gateway
