// The gateway's HTTP(S) front: one POST endpoint at "/", CORS for the allowed
// origins, bounded requests, and a log line per request without secrets.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client_address.h"
#include "cors_policy.h"
#include "gateway_actions.h"

namespace httplib {
class Server;
}

namespace voxwell::gateway {

struct ServerSettings {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: any free port
  std::optional<std::string> tls_cert_file, tls_key_file;
  std::vector<std::string> extra_origins;
  // Proxies whose X-Forwarded-For names the client (the TLS proxy in front).
  std::vector<std::string> trusted_proxies;
  // Progress snapshots with full histories of every feature run to a few hundred KiB.
  std::size_t max_body_bytes = 2u << 20;
  // Each idle keep-alive connection holds a worker, so the pool is sized for
  // the expected concurrent clients and idle connections are let go quickly.
  std::size_t worker_threads = 16;
  time_t keep_alive_seconds = 5;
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
  void install_routes();

  ServerSettings settings_;
  GatewayActions& actions_;
  CorsPolicy cors_;
  TrustedProxies proxies_;
  std::unique_ptr<httplib::Server> server_;
  int bound_port_ = 0;
};

}  // namespace voxwell::gateway
