// The HTTP front under clients that misbehave: idle and slow connections cost
// a socket, not a thread; each phase of a request has a deadline that trickled
// bytes do not extend; each address has a share of the connections; and the
// body limit holds whatever the transfer or content encoding.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>
#include <vector>

#include "gateway_fixture.h"
#include "raw_connection.h"

namespace voxwell::gateway::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Builds a POST head from extra fields that must each end in CRLF; the last CRLF ends the header
// block.
std::string post_head(const std::string& extra_fields) {
  return "POST / HTTP/1.1\r\nHost: gateway\r\nContent-Type: application/json\r\n" + extra_fields + "\r\n";
}

// Content-Length is the body's byte count.
std::string sized_post(const std::string& body) {
  return post_head("Content-Length: " + std::to_string(body.size()) + "\r\n") + body;
}

// Encodes the body in chunked transfer coding, each piece prefixed by its size in hex. A 23-byte
// body at chunk 5 gives four chunks of 5 and one of 3, then the zero chunk that ends it.
std::string chunked(const std::string& body, std::size_t chunk) {
  std::string encoded;
  for (std::size_t at = 0; at < body.size(); at += chunk) {
    const std::string part = body.substr(at, chunk);
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", part.size());
    encoded += size + part + "\r\n";
  }
  return encoded + "0\r\n\r\n";
}

// 23 bytes, the Content-Length declared in the identity and 100-continue cases. It carries no
// token, so every answer to it is 401.
const std::string kSyncLogin = R"({"action":"sync_login"})";

TEST(HttpServer, IdleAndSlowClientsCostASocketNotAThread) {
  // The process must hold over a thousand client sockets at once.
  raise_open_file_limit();
  GatewayOptions options;
  // The long header deadline keeps idle and slow connections open throughout. The per-address cap
  // is raised past the 1050 connections, which all come from one address.
  options.server.header_timeout = 60s;
  options.server.max_connections_per_address = 2000;
  RunningGateway gateway(options);

  std::vector<RawConnection> idle;
  for (int i = 0; i < 1000; ++i) idle.emplace_back(gateway.port());
  std::vector<RawConnection> slow;
  for (int i = 0; i < 50; ++i) {
    slow.emplace_back(gateway.port());
    // Only a request line is sent, so each connection stays in header reading.
    slow.back().send("POST / HTTP/1.1\r\n");
  }
  std::atomic<bool> done{false};
  std::thread trickle([&] {
    // A byte every 200 ms keeps the slow headers growing without ever finishing.
    for (int byte = 0; !done; ++byte) {
      for (RawConnection& client : slow) client.send(byte % 2 ? "X" : "-");
      std::this_thread::sleep_for(200ms);
    }
  });

  const auto started = Clock::now();
  // The time is printed, not asserted; what must hold is that the request is answered at all
  // beside the held connections.
  const HttpReply reply = gateway.post_text(kSyncLogin);
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
  done = true;
  trickle.join();
  EXPECT_EQ(reply.status, 401) << "a new client is answered";
  std::cout << "new client answered in " << waited.count() << " ms beside 1000 idle and 50 slow connections\n";
}

TEST(HttpServer, DeadlinesAreNotExtendedByTrickledBytes) {
  GatewayOptions options;
  options.server.header_timeout = 1s;
  options.server.body_timeout = 1s;
  RunningGateway gateway(options);

  RawConnection dribbling(gateway.port());
  dribbling.send("POST / HTTP/1.1\r\n");
  bool closed = false;
  // Sends a byte per 100 ms wait for up to about 5 s, far past the 1 s header deadline. The steady
  // bytes must not keep the connection open.
  for (int i = 0; i < 50 && !closed; ++i) {
    dribbling.send("X");
    closed = dribbling.closed_within(100ms);
  }
  EXPECT_TRUE(closed) << "a header sent a byte at a time is cut off at the header deadline";

  RawConnection stalled_body(gateway.port());
  // Declares 100 bytes but sends only 10, then stops.
  stalled_body.send(post_head("Content-Length: 100\r\n") + "{\"action\":");
  EXPECT_TRUE(stalled_body.closed_within(5s)) << "a body that stops coming is cut off";

  RawConnection kept_alive(gateway.port());
  kept_alive.send(sized_post(kSyncLogin));
  EXPECT_EQ(status_of(kept_alive.read_response(5s)), 401);
  kept_alive.send(sized_post(kSyncLogin));
  EXPECT_EQ(status_of(kept_alive.read_response(5s)), 401) << "a connection serves request after request";
  // After serving two requests, the connection is closed once it has sat idle for the header
  // deadline.
  EXPECT_TRUE(kept_alive.closed_within(5s)) << "and is closed once idle for the header deadline";
}

TEST(HttpServer, EachAddressHasAShareOfTheConnections) {
  GatewayOptions options;
  options.server.max_connections_per_address = 3;
  // Connections from this address are exempt from the per-address share.
  options.server.trusted_proxies = {"127.0.0.4"};
  RunningGateway gateway(options);

  std::vector<RawConnection> held;
  // Connections are opened from distinct loopback addresses, so each address counts as its own
  // client.
  for (int i = 0; i < 3; ++i) held.emplace_back(gateway.port(), "127.0.0.2");
  RawConnection one_too_many(gateway.port(), "127.0.0.2");
  // A fourth connection from the same address exceeds the share of three and is closed.
  EXPECT_TRUE(one_too_many.closed_within(5s));

  RawConnection elsewhere(gateway.port(), "127.0.0.3");
  elsewhere.send(sized_post(kSyncLogin));
  EXPECT_EQ(status_of(elsewhere.read_response(5s)), 401) << "other addresses are served";

  held.pop_back();
  // The server counts the closed connection down once it sees it close.
  int status = 0;
  // The count drops only after the server notices the close, so this retries up to 50 times, 100
  // ms apart; a status of 0 means no answer was read.
  for (int i = 0; i < 50 && status == 0; ++i) {
    RawConnection again(gateway.port(), "127.0.0.2");
    again.send(sized_post(kSyncLogin));
    status = status_of(again.read_response(2s));
    if (status == 0) std::this_thread::sleep_for(100ms);
  }
  EXPECT_EQ(status, 401) << "a freed share is given again";

  std::vector<RawConnection> proxied;
  // Five connections from the trusted proxy exceed the share of three, yet each is served.
  for (int i = 0; i < 5; ++i) proxied.emplace_back(gateway.port(), "127.0.0.4");
  for (RawConnection& client : proxied) {
    client.send(sized_post(kSyncLogin));
    EXPECT_EQ(status_of(client.read_response(5s)), 401) << "a trusted proxy carries many clients";
  }
}

TEST(HttpServer, BodiesAreBoundedAfterDecodingAndNeverDecompressed) {
  GatewayOptions options;
  options.server.max_body_bytes = 64 * 1024;
  RunningGateway gateway(options);
  // About 100 KiB of name; when chunked, it passes the 64 KiB limit only as decoded bytes pile up.
  const std::string large = R"({"action":"sync_login","name":")" + std::string(100 * 1024, 'a') + "\"}";
  const struct {
    const char* name;
    std::string request;
    int status;
  } cases[] = {
      {"chunked, small", post_head("Transfer-Encoding: chunked\r\n") + chunked(kSyncLogin, 5), 401},
      {"chunked past the limit", post_head("Transfer-Encoding: chunked\r\n") + chunked(large, 4096), 413},
      {"declared past the limit", post_head("Content-Length: 102400\r\n"), 413},
      {"gzip content", post_head("Content-Encoding: gzip\r\nContent-Length: 10\r\n") + std::string(10, 'z'), 415},
      {"gzip transfer", post_head("Transfer-Encoding: gzip, chunked\r\n") + chunked("zzzz", 4), 415},
      {"identity content", post_head("Content-Encoding: identity\r\nContent-Length: 23\r\n") + kSyncLogin, 401},
  };
  // Chunked bodies are measured after decoding. A declared oversize length is refused from the
  // header alone. Gzip in either header gets 415, while identity content coding is accepted.
  for (const auto& c : cases) {
    RawConnection client(gateway.port());
    client.send(c.request);
    EXPECT_EQ(status_of(client.read_response(5s)), c.status) << c.name;
  }

  RawConnection asks_first(gateway.port());
  asks_first.send(post_head("Expect: 100-continue\r\nContent-Length: 23\r\n"));
  // An Expect header gets the interim 100 before any body is sent, then the final answer on the
  // same connection.
  EXPECT_EQ(status_of(asks_first.read_response(5s)), 100);
  asks_first.send(kSyncLogin);
  EXPECT_EQ(status_of(asks_first.read_response(5s)), 401);
}

// A client that writes its whole body before it reads anything, as most do,
// must find the refusal waiting for it, not a connection reset under its
// writes. Its send buffer is kept small, as over a real network, so that it is
// still writing when the answer comes; and as what the server does meanwhile
// is a race, each kind is tried many times over.
TEST(HttpServer, AClientWritingAWholeOverLimitBodyReadsIts413) {
  GatewayOptions options;
  options.server.max_body_bytes = 64 * 1024;
  RunningGateway gateway(options);
  // About four times the limit, so the refusal comes while the client is still writing.
  const std::string body = R"({"action":"sync_login","name":")" + std::string(4 * 64 * 1024, 'a') + "\"}";
  const struct {
    const char* name;
    std::string request;
  } cases[] = {
      {"declared length", sized_post(body)},
      {"chunked", post_head("Transfer-Encoding: chunked\r\n") + chunked(body, 16 * 1024)},
  };
  for (const auto& c : cases) {
    int answered = 0;
    constexpr int kTries = 20;
    for (int i = 0; i < kTries; ++i) {
      RawConnection client(gateway.port());
      // A 16 KiB send buffer keeps the client blocked in its writes when the answer arrives.
      client.limit_send_buffer(16 * 1024);
      const bool sent = client.send(c.request);
      const std::string response = client.read_response(10s);
      // A try counts only if the whole request was written and the reply is the 413 with its
      // message.
      if (sent && status_of(response) == 413 && response.find("Request is too large.") != std::string::npos) {
        ++answered;
      }
    }
    // All 20 tries must count, so losing the race even once fails the test.
    EXPECT_EQ(answered, kTries) << c.name << ": the whole body was written and the 413 read every time";
  }
}

}  // namespace
}  // namespace voxwell::gateway::testing
