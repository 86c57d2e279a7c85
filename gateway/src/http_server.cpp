/*
 * Runs the gateway's listener. The constructor checks the TLS settings and refuses a non-loopback
 * host without them, bind opens the listening socket, and run accepts on a new strand per
 * connection while io_threads threads serve the shared io_context. Each accepted socket needs a
 * ticket from the connection limits, asked with its canonical address and whether that address is
 * a trusted proxy. It then becomes a plain or TLS session sharing one Service bundle. stop and the
 * destructor stop the context, which ends run.
 */
#include "http_server.h"

#include <arpa/inet.h>
#include <spdlog/spdlog.h>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <stdexcept>
#include <thread>

#include "client_address.h"
#include "connection_limits.h"
#include "cors_policy.h"
#include "http_session.h"
#include "worker_pool.h"

namespace voxwell::gateway {
namespace {

namespace net = boost::asio;
using tcp = net::ip::tcp;

// After running out of file descriptors, wait this long before accepting again
// rather than spin on the failing accept.
constexpr std::chrono::milliseconds kAcceptPause{100};

}  // namespace

bool is_loopback_host(const std::string& host) {
  if (host == "localhost" || host == "::1" || host == "[::1]") return true;
  in_addr address{};
  return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

class GatewayServer::Impl {
 public:
  // Members are built in declaration order, so settings_ is moved in before cors_, proxies_,
  // limits_ and workers_ read it, and service_ refers to members built before it.
  Impl(ServerSettings settings, GatewayActions& actions)
      : settings_(std::move(settings)),
        cors_(settings_.extra_origins),
        proxies_(settings_.trusted_proxies),
        limits_(settings_.max_connections, settings_.max_connections_per_address),
        workers_(settings_.worker_threads, settings_.max_queued_requests),
        service_{settings_, cors_, proxies_, workers_, actions},
        acceptor_(io_),
        accept_pause_(io_) {
    if (settings_.tls_cert_file.has_value() != settings_.tls_key_file.has_value()) {
      throw std::runtime_error("give both --tls-cert and --tls-key, or neither");
    }
    if (!settings_.tls_cert_file && !is_loopback_host(settings_.host)) {
      throw std::runtime_error("refusing to listen on " + settings_.host +
                               " without TLS: give --tls-cert and --tls-key, or listen on a loopback address");
    }
    if (settings_.tls_cert_file) load_tls();
  }

  ~Impl() {
    io_.stop();
    // Workers finish what they run; their answers land in the stopped context and are dropped with it.
    workers_.stop();
  }

  int bind() {
    // localhost is mapped because make_address takes only numeric addresses; any other host name
    // fails with "not an IP address".
    const std::string host = settings_.host == "localhost" ? "127.0.0.1" : settings_.host;
    boost::system::error_code ec;
    const auto address = net::ip::make_address(host, ec);
    if (ec) throw std::runtime_error("cannot listen on " + settings_.host + ": not an IP address");
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(settings_.port));
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(net::socket_base::reuse_address(true));
    acceptor_.bind(endpoint, ec);
    if (!ec) acceptor_.listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
      throw std::runtime_error("cannot listen on " + settings_.host + ":" + std::to_string(settings_.port) + ": " +
                               ec.message());
    }
    // With port 0 the system picks a free port and local_endpoint reports it; url() uses
    // bound_port_, so it gives the real port only after bind.
    bound_port_ = acceptor_.local_endpoint().port();
    return bound_port_;
  }

  void run() {
    accept();
    std::vector<std::thread> extra;
    // io_threads counts the calling thread, so a value of 2 starts one extra; 0 or 1 runs on the
    // caller alone. run returns once the context stops and every extra thread has joined.
    for (std::size_t i = 1; i < settings_.io_threads; ++i) extra.emplace_back([this] { io_.run(); });
    io_.run();
    for (std::thread& thread : extra) thread.join();
  }

  void stop() { io_.stop(); }

  std::string url() const {
    const bool tls = settings_.tls_cert_file.has_value();
    // A host with a colon and no leading bracket is an IPv6 literal and is bracketed in the URL:
    // ::1 becomes [::1].
    const bool ipv6 = settings_.host.find(':') != std::string::npos && settings_.host.front() != '[';
    const std::string host = ipv6 ? "[" + settings_.host + "]" : settings_.host;
    return std::string(tls ? "https" : "http") + "://" + host + ":" + std::to_string(bound_port_);
  }

 private:
  void load_tls() {
    tls_.emplace(net::ssl::context::tls_server);
    tls_->set_options(net::ssl::context::default_workarounds | net::ssl::context::no_sslv2 |
                      net::ssl::context::no_sslv3 | net::ssl::context::no_tlsv1 | net::ssl::context::no_tlsv1_1);
    boost::system::error_code ec;
    tls_->use_certificate_chain_file(*settings_.tls_cert_file, ec);
    if (!ec) tls_->use_private_key_file(*settings_.tls_key_file, net::ssl::context::pem, ec);
    if (ec) {
      throw std::runtime_error("cannot use the TLS certificate " + *settings_.tls_cert_file + " and key " +
                               *settings_.tls_key_file);
    }
  }

  void accept() {
    acceptor_.async_accept(net::make_strand(io_), [this](boost::system::error_code ec, tcp::socket socket) {
      if (ec == net::error::operation_aborted) return;
      if (ec) {
        spdlog::warn("accepting a connection failed: {}", ec.message());
        // Any other failure waits kAcceptPause before the next accept; the wait's own error is
        // ignored and accepting resumes.
        accept_pause_.expires_after(kAcceptPause);
        accept_pause_.async_wait([this](boost::system::error_code) { accept(); });
        return;
      }
      serve(std::move(socket));
      accept();
    });
  }

  void serve(tcp::socket socket) {
    boost::system::error_code ec;
    const auto peer = socket.remote_endpoint(ec);
    if (ec) return;
    std::string address = canonical_ip(peer.address().to_string());
    auto ticket = limits_.admit(address, !proxies_.trusts(address));
    if (!ticket) {
      // Closed at once: a reset tells the client more quickly than an answer would cost us.
      socket.set_option(net::socket_base::linger(true, 0), ec);
      return;
    }
    socket.set_option(tcp::no_delay(true), ec);
    if (tls_) {
      // The TLS session uses header_timeout as its handshake and shutdown deadline too.
      std::make_shared<http_detail::TlsSession>(std::move(socket), *tls_, service_, std::move(*ticket),
                                                std::move(address), settings_.header_timeout)
          ->start();
    } else {
      std::make_shared<http_detail::PlainSession>(std::move(socket), service_, std::move(*ticket), std::move(address))
          ->start();
    }
  }

  ServerSettings settings_;
  CorsPolicy cors_;
  TrustedProxies proxies_;
  // Connections hold tickets and are dropped with the context: the limits outlive it.
  ConnectionLimits limits_;
  WorkerPool workers_;
  http_detail::Service service_;
  std::optional<net::ssl::context> tls_;
  net::io_context io_;
  // acceptor_ and accept_pause_ are bound to io_ and declared after it, so they are destroyed
  // before it.
  tcp::acceptor acceptor_;
  net::steady_timer accept_pause_;
  int bound_port_ = 0;
};

GatewayServer::GatewayServer(ServerSettings settings, GatewayActions& actions)
    : impl_(std::make_unique<Impl>(std::move(settings), actions)) {}

GatewayServer::~GatewayServer() = default;

int GatewayServer::bind() { return impl_->bind(); }

void GatewayServer::run() { impl_->run(); }

void GatewayServer::stop() { impl_->stop(); }

std::string GatewayServer::url() const { return impl_->url(); }

}  // namespace voxwell::gateway
