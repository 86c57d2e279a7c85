// voxwell-gateway: the account gateway server, and its admin commands.

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <sys/resource.h>

#include <csignal>
#include <iostream>
#include <thread>

#include "admin_commands.h"
#include "certificate_source.h"
#include "http_server.h"
#include "server_options.h"
#include "store_factory.h"

namespace {

using namespace voxwell::gateway;

sigset_t stop_signals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  return signals;
}

// Each open connection is a file descriptor: take all the system allows, and
// keep the connection limit under it with room for the store's files.
void fit_connections_to_open_files(ServerSettings& server) {
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) != 0) return;
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);
  constexpr rlim_t kReserved = 64;
  const rlim_t usable = files.rlim_cur > kReserved ? files.rlim_cur - kReserved : 1;
  if (server.max_connections > usable) {
    spdlog::warn("open-file limit {}: serving at most {} connections", files.rlim_cur, usable);
    server.max_connections = usable;
  }
}

// SIGINT and SIGTERM are blocked before any thread starts (the store starts
// its own), so every thread inherits the mask and only this one receives them.
std::jthread stop_on_signal(GatewayServer& server) {
  return std::jthread([&server, signals = stop_signals()] {
    int received = 0;
    sigwait(&signals, &received);
    spdlog::info("stopping on signal {}", received);
    server.stop();
  });
}

int serve(const std::vector<std::string>& args) {
  auto parsed = parse_serve_options(args);
  if (const auto* problem = std::get_if<std::string>(&parsed)) {
    std::cerr << "voxwell-gateway: " << *problem << "\n" << kServeUsage;
    return 2;
  }
  ServeOptions& options = std::get<ServeOptions>(parsed);
  fit_connections_to_open_files(options.server);
  const sigset_t signals = stop_signals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  try {
    const auto store = open_account_store(options.db_path);
    CertificateSource certificates(options.certs_url);
    IdentityTokenVerifier verifier(options.identity, certificates);
    GatewayActions actions(*store, verifier, GatewaySettings{});
    GatewayServer server(options.server, actions);
    server.bind();
    if (options.identity.emulator) spdlog::warn("accepting unsigned identity tokens (--firebase-emulator)");
    auto signal_thread = stop_on_signal(server);
    std::cout << "listening on " << server.url() << std::endl;
    server.run();
    // The signal thread ends once a signal came; after any other stop, send it one.
    pthread_kill(signal_thread.native_handle(), SIGTERM);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "voxwell-gateway: " << error.what() << "\n";
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  spdlog::set_default_logger(spdlog::stderr_color_mt("gateway"));
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args.front() == "admin") {
    return run_admin({args.begin() + 1, args.end()}, std::cin, std::cout, std::cerr);
  }
  if (!args.empty() && (args.front() == "--help" || args.front() == "-h")) {
    std::cout << kServeUsage;
    return 0;
  }
  return serve(args);
}
