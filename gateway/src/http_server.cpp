#include "http_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <spdlog/spdlog.h>

#include <stdexcept>

#include "gateway_endpoint.h"
#include "http_request_rules.h"
#include "iso_time.h"

namespace voxwell::gateway {
namespace {

constexpr const char* kJsonType = "application/json";

std::string bearer_token(const httplib::Request& request) {
  const std::string header = request.get_header_value("Authorization");
  constexpr std::string_view kScheme = "bearer ";
  if (header.size() <= kScheme.size()) return {};
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(header[i])) != kScheme[i]) return {};
  }
  const auto start = header.find_first_not_of(' ', kScheme.size());
  return start == std::string::npos ? std::string() : header.substr(start);
}

void write_json(httplib::Response& response, int status, const nlohmann::json& body) {
  response.status = status;
  response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), kJsonType);
}

std::string message_for_status(int status) {
  switch (status) {
    case 404:
      return "Not found. Send requests with POST to /.";
    case 405:
      return "Send requests with POST.";
    case 413:
      return "Request is too large.";
    default:
      return "The request could not be handled.";
  }
}

}  // namespace

bool is_loopback_host(const std::string& host) {
  if (host == "localhost" || host == "::1" || host == "[::1]") return true;
  in_addr address{};
  return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

GatewayServer::GatewayServer(ServerSettings settings, GatewayActions& actions)
    : settings_(std::move(settings)),
      actions_(actions),
      cors_(settings_.extra_origins),
      proxies_(settings_.trusted_proxies) {
  const bool tls = settings_.tls_cert_file && settings_.tls_key_file;
  if (settings_.tls_cert_file.has_value() != settings_.tls_key_file.has_value()) {
    throw std::runtime_error("give both --tls-cert and --tls-key, or neither");
  }
  if (!tls && !is_loopback_host(settings_.host)) {
    throw std::runtime_error("refusing to listen on " + settings_.host +
                             " without TLS: give --tls-cert and --tls-key, or listen on a loopback address");
  }
  if (tls) {
    auto server =
        std::make_unique<httplib::SSLServer>(settings_.tls_cert_file->c_str(), settings_.tls_key_file->c_str());
    if (!server->is_valid()) {
      throw std::runtime_error("cannot use the TLS certificate " + *settings_.tls_cert_file + " and key " +
                               *settings_.tls_key_file);
    }
    server_ = std::move(server);
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  const std::size_t threads = settings_.worker_threads;
  server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server_->set_tcp_nodelay(true);
  server_->set_keep_alive_max_count(100);
  server_->set_keep_alive_timeout(settings_.keep_alive_seconds);
  server_->set_read_timeout(10, 0);
  server_->set_write_timeout(10, 0);
  server_->set_payload_max_length(settings_.max_body_bytes);
  install_routes();
}

GatewayServer::~GatewayServer() = default;

void GatewayServer::install_routes() {
  server_->set_post_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
    const std::string origin = request.get_header_value("Origin");
    if (!origin.empty() && cors_.allows(origin)) {
      response.set_header("Access-Control-Allow-Origin", origin);
      response.set_header("Vary", "Origin");
    }
  });
  server_->Options("/", [this](const httplib::Request& request, httplib::Response& response) {
    if (!cors_.allows(request.get_header_value("Origin"))) {
      write_json(response, 403, {{"success", false}, {"message", "Origin not allowed."}});
      return;
    }
    response.status = 204;
    response.set_header("Access-Control-Allow-Methods", "POST, OPTIONS");
    response.set_header("Access-Control-Allow-Headers", "Content-Type, Authorization");
    response.set_header("Access-Control-Max-Age", "600");
  });
  server_->Post("/", [this](const httplib::Request& request, httplib::Response& response) {
    const std::string client =
        proxies_.client_address(request.remote_addr, request.get_header_value("X-Forwarded-For"));
    if (!is_json_media_type(request.get_header_value("Content-Type"))) {
      write_json(response, 415, failure_reply(415, "Send the request as application/json.").body);
      return;
    }
    const RequestContext context{bearer_token(request), client, now_millis() / 1000};
    const Reply reply = handle_gateway_body(actions_, request.body, context);
    write_json(response, reply.status, reply.body);
  });
  server_->set_error_handler(
      httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        write_json(response, response.status, failure_reply(response.status, message_for_status(response.status)).body);
        return httplib::Server::HandlerResponse::Handled;
      }));
}

int GatewayServer::bind() {
  if (settings_.port == 0) {
    bound_port_ = server_->bind_to_any_port(settings_.host);
    if (bound_port_ <= 0) throw std::runtime_error("cannot listen on " + settings_.host);
  } else {
    if (!server_->bind_to_port(settings_.host, settings_.port)) {
      throw std::runtime_error("cannot listen on " + settings_.host + ":" + std::to_string(settings_.port));
    }
    bound_port_ = settings_.port;
  }
  return bound_port_;
}

void GatewayServer::run() { server_->listen_after_bind(); }

void GatewayServer::stop() { server_->stop(); }

std::string GatewayServer::url() const {
  const bool tls = settings_.tls_cert_file.has_value();
  const bool ipv6 = settings_.host.find(':') != std::string::npos && settings_.host.front() != '[';
  const std::string host = ipv6 ? "[" + settings_.host + "]" : settings_.host;
  return std::string(tls ? "https" : "http") + "://" + host + ":" + std::to_string(bound_port_);
}

}  // namespace voxwell::gateway
