/*
 * Drives a TCP connection to the gateway by hand from a chosen 127.x address. Sending loops until
 * every byte is written, and received bytes collect in pending_. read_response cuts one complete
 * answer at a time from pending_ and leaves any following bytes for the next call. closed_within
 * consumes the same buffer while it waits for the end, and each wait runs against one steady-clock
 * deadline.
 */
#include "raw_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>

namespace voxwell::gateway::testing {
namespace {

using Clock = std::chrono::steady_clock;

sockaddr_in loopback(const std::string& address, int port) {
  sockaddr_in socket_address{};
  socket_address.sin_family = AF_INET;
  // Port 0, as used for the local end, lets the system pick a free port.
  socket_address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (inet_pton(AF_INET, address.c_str(), &socket_address.sin_addr) != 1) {
    throw std::invalid_argument("not an IPv4 address: " + address);
  }
  return socket_address;
}

// Bytes received, 0 when the connection ended, -1 when nothing came in time.
ssize_t receive(int fd, std::string& into, Clock::time_point until) {
  // Time left in milliseconds; once the deadline has passed, the call reports a timeout without
  // polling.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
  pollfd ready{fd, POLLIN, 0};
  if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0) return -1;
  char chunk[4096];
  const ssize_t count = recv(fd, chunk, sizeof chunk, 0);
  // End of stream and a receive error both count as the connection having ended.
  if (count <= 0) return 0;
  into.append(chunk, static_cast<std::size_t>(count));
  return count;
}

}  // namespace

RawConnection::RawConnection(int port, const std::string& from) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
  if (fd_ < 0) throw std::runtime_error("socket failed");
  const sockaddr_in local = loopback(from, 0);
  const sockaddr_in server = loopback("127.0.0.1", port);
  // Binding the local end before connect is what makes the server see the chosen source address.
  if (bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
      connect(fd_, reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0) {
    close(fd_);
    throw std::runtime_error("cannot connect from " + from);
  }
}

RawConnection::RawConnection(RawConnection&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), pending_(std::move(other.pending_)) {}

RawConnection::~RawConnection() {
  if (fd_ >= 0) close(fd_);
}

bool RawConnection::send(const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL makes writing to a closed connection return an error instead of raising
    // SIGPIPE, which would end the test process.
    const ssize_t count = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (count <= 0) return false;
    sent += static_cast<std::size_t>(count);
  }
  return true;
}

void RawConnection::limit_send_buffer(int bytes) { setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes); }

std::string RawConnection::read_response(std::chrono::milliseconds wait) {
  const auto until = Clock::now() + wait;
  while (true) {
    const auto header_end = pending_.find("\r\n\r\n");
    if (header_end != std::string::npos) {
      std::size_t length = 0;
      const auto field = pending_.find("Content-Length: ");
      // Only this exact spelling is recognised, and 16 is its length; an answer without it counts
      // as header only. A header ending at index 100 with Content-Length: 20 gives 100 + 4 + 20 =
      // 124 bytes.
      if (field != std::string::npos && field < header_end) length = std::stoul(pending_.substr(field + 16));
      const std::size_t total = header_end + 4 + length;
      if (pending_.size() >= total) {
        std::string response = pending_.substr(0, total);
        pending_.erase(0, total);
        return response;
      }
    }
    if (receive(fd_, pending_, until) <= 0) return {};
  }
}

bool RawConnection::closed_within(std::chrono::milliseconds wait) {
  const auto until = Clock::now() + wait;
  while (true) {
    const ssize_t count = receive(fd_, pending_, until);
    if (count == 0) return true;
    if (count < 0) return false;
  }
}

int status_of(const std::string& response) {
  if (!response.starts_with("HTTP/1.")) return 0;
  // In "HTTP/1.1 200 OK" the code sits at offsets 9 to 11.
  return std::stoi(response.substr(9, 3));
}

void raise_open_file_limit() {
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) != 0) return;
  // The soft limit is raised to the hard limit; if that fails, the limit stays as it was.
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);
}

}  // namespace voxwell::gateway::testing
