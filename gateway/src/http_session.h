// One client connection of the HTTP front, over plain TCP or TLS: read a
// request's header under its deadline, refuse what the rules refuse before
// reading any body, read the body (decoded from chunks, bounded) under its
// deadline, hand it to a worker, write the answer, and go round again while
// the client keeps the connection alive. After a refusal, what the client
// still sends is read and dropped (bounded) before the connection closes.
// Nothing here blocks: the connection's handlers run one at a time on its own
// strand.
#pragma once

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <memory>
#include <optional>
#include <string>

#include "client_address.h"
#include "connection_limits.h"
#include "cors_policy.h"
#include "gateway_endpoint.h"
#include "http_request_head.h"
#include "http_request_rules.h"
#include "http_responses.h"
#include "http_server.h"
#include "iso_time.h"
#include "worker_pool.h"

namespace voxwell::gateway::http_detail {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

// After a refusal, at most this many times the body limit is read and dropped.
constexpr std::size_t kDrainedBodyLimits = 8;
constexpr std::size_t kDrainStep = 64 * 1024;

// What every connection shares; it outlives them all.
struct Service {
  const ServerSettings& settings;
  const CorsPolicy& cors;
  const TrustedProxies& proxies;
  WorkerPool& workers;
  GatewayActions& actions;
};

template <class Derived>
class HttpSession {
 public:
  HttpSession(Service& service, ConnectionLimits::Ticket ticket, std::string peer)
      : service_(service), ticket_(std::move(ticket)), peer_(std::move(peer)) {}

 protected:
  void read_head() {
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(service_.settings.max_header_bytes));
    parser_->body_limit(service_.settings.max_body_bytes);
    lowest_layer().expires_after(service_.settings.header_timeout);
    http::async_read_header(
        derived().stream(), buffer_, *parser_,
        [self = derived().shared_from_this()](beast::error_code ec, std::size_t) { self->on_head(ec); });
  }

  beast::tcp_stream& lowest_layer() { return beast::get_lowest_layer(derived().stream()); }

 private:
  Derived& derived() { return static_cast<Derived&>(*this); }

  // An HTTP-level fault is answered before closing; a closed, reset or timed-out
  // connection is just let go.
  void answer_read_error(beast::error_code ec) {
    const bool http_fault = &ec.category() == &make_error_code(http::error::bad_method).category();
    if (ec == http::error::body_limit) {
      refuse(413, "Request is too large.");
    } else if (ec == http::error::header_limit) {
      refuse(431, "Request header is too large.");
    } else if (http_fault && ec != http::error::end_of_stream && ec != http::error::partial_message) {
      refuse(400, "Malformed HTTP request.");
    } else {
      derived().close();
    }
  }

  void on_head(beast::error_code ec) {
    if (ec) {
      answer_read_error(ec);
      return;
    }
    const auto& request = parser_->get();
    if (request.method() == http::verb::options && request.target() == "/") {
      // A preflight carries no body; one that does is not worth reading.
      const bool body_follows = parser_->chunked() || parser_->content_length().value_or(0) > 0;
      respond(preflight_response(request.version(), request.keep_alive() && !body_follows, request[http::field::origin],
                                 service_.cors),
              body_follows);
      return;
    }
    if (const auto refusal = refuse_post_head(request_head(*parser_), service_.settings.max_body_bytes)) {
      refuse(refusal->status, refusal->message);
      return;
    }
    if (beast::iequals(request[http::field::expect], "100-continue")) {
      continue_.emplace(http::status::continue_, request.version());
      lowest_layer().expires_after(service_.settings.write_timeout);
      http::async_write(derived().stream(), *continue_,
                        [self = derived().shared_from_this()](beast::error_code write_error, std::size_t) {
                          if (write_error) return self->derived().close();
                          self->read_body();
                        });
      return;
    }
    read_body();
  }

  void read_body() {
    lowest_layer().expires_after(service_.settings.body_timeout);
    http::async_read(derived().stream(), buffer_, *parser_,
                     [self = derived().shared_from_this()](beast::error_code ec, std::size_t) {
                       if (ec) {
                         self->answer_read_error(ec);
                       } else {
                         self->dispatch();
                       }
                     });
  }

  void dispatch() {
    // The worker's time is not the client's: no deadline until the answer is written.
    lowest_layer().expires_never();
    auto request = parser_->release();
    const RequestContext context{bearer_token(request[http::field::authorization]),
                                 service_.proxies.client_address(peer_, request["X-Forwarded-For"]),
                                 now_millis() / 1000};
    const unsigned version = request.version();
    const bool keep_alive = request.keep_alive();
    std::string origin(request[http::field::origin]);
    auto executor = derived().stream().get_executor();
    const bool queued =
        service_.workers.try_post([self = derived().shared_from_this(), executor, body = std::move(request.body()),
                                   context, version, keep_alive, origin]() mutable {
          const Reply reply = handle_gateway_body(self->service_.actions, body, context);
          auto response = json_response(reply.status, reply.body, version, keep_alive, origin, self->service_.cors);
          net::post(executor, [self, response = std::move(response)]() mutable { self->respond(std::move(response)); });
        });
    if (!queued) {
      const Reply busy = busy_reply();
      respond(json_response(busy.status, busy.body, version, keep_alive, origin, service_.cors));
    }
  }

  // Answers a request whose body is left unread, then closes the connection.
  void refuse(int status, std::string message) {
    const auto& request = parser_->get();
    respond(failure_response(status, std::move(message), request.version() == 10 ? 10 : 11, false,
                             request[http::field::origin], service_.cors),
            /*body_unread=*/true);
  }

  // body_unread: the client may still be sending the request's body.
  void respond(HttpResponse response, bool body_unread = false) {
    response_.emplace(std::move(response));
    lowest_layer().expires_after(service_.settings.write_timeout);
    http::async_write(derived().stream(), *response_,
                      [self = derived().shared_from_this(), body_unread](beast::error_code ec, std::size_t) {
                        if (ec) return self->derived().close();
                        if (body_unread) return self->drain_then_close();
                        if (self->response_->need_eof()) return self->derived().close();
                        self->response_.reset();
                        self->read_head();
                      });
  }

  // Most clients write their whole body before they read. Closing with its
  // bytes unread would reset the connection under the client's writes, and
  // its answer would be lost with it; so what it still sends is read and
  // dropped first, until it stops, up to a bound and within the body deadline.
  void drain_then_close() {
    buffer_.clear();
    drain_left_ = kDrainedBodyLimits * service_.settings.max_body_bytes;
    lowest_layer().expires_after(service_.settings.body_timeout);
    drain_some();
  }

  void drain_some() {
    derived().stream().async_read_some(buffer_.prepare(kDrainStep),
                                       [self = derived().shared_from_this()](beast::error_code ec, std::size_t read) {
                                         if (ec || read >= self->drain_left_) return self->derived().close();
                                         self->drain_left_ -= read;
                                         self->drain_some();
                                       });
  }

  Service& service_;
  ConnectionLimits::Ticket ticket_;
  std::string peer_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::optional<HttpResponse> response_;
  std::optional<http::response<http::empty_body>> continue_;
  std::size_t drain_left_ = 0;
};

class PlainSession : public HttpSession<PlainSession>, public std::enable_shared_from_this<PlainSession> {
 public:
  PlainSession(net::ip::tcp::socket&& socket, Service& service, ConnectionLimits::Ticket ticket, std::string peer)
      : HttpSession(service, std::move(ticket), std::move(peer)), stream_(std::move(socket)) {}

  void start() {
    net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->read_head(); });
  }
  beast::tcp_stream& stream() { return stream_; }
  void close() {
    beast::error_code ignored;
    stream_.socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
  }

 private:
  beast::tcp_stream stream_;
};

class TlsSession : public HttpSession<TlsSession>, public std::enable_shared_from_this<TlsSession> {
 public:
  TlsSession(net::ip::tcp::socket&& socket, net::ssl::context& tls, Service& service, ConnectionLimits::Ticket ticket,
             std::string peer, std::chrono::milliseconds handshake_timeout)
      : HttpSession(service, std::move(ticket), std::move(peer)),
        stream_(std::move(socket), tls),
        handshake_timeout_(handshake_timeout) {}

  void start() {
    net::dispatch(stream_.get_executor(), [self = shared_from_this()] {
      self->lowest_layer().expires_after(self->handshake_timeout_);
      self->stream_.async_handshake(net::ssl::stream_base::server, [self](beast::error_code ec) {
        if (!ec) self->read_head();
      });
    });
  }
  beast::ssl_stream<beast::tcp_stream>& stream() { return stream_; }
  void close() {
    lowest_layer().expires_after(handshake_timeout_);
    stream_.async_shutdown([self = shared_from_this()](beast::error_code) {});
  }

 private:
  beast::ssl_stream<beast::tcp_stream> stream_;
  std::chrono::milliseconds handshake_timeout_;
};

}  // namespace voxwell::gateway::http_detail
