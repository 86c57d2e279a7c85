#include "model_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace voxwell::testing {
namespace {

constexpr std::size_t kPiece = 64 * 1024;

int loopback_listener(std::uint16_t& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    throw std::runtime_error("bind");
  }
  port = ntohs(address.sin_port);
  return fd;
}

bool send_all(int connection, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t sent = ::send(connection, data, size, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

std::string request_head(int connection) {
  std::string head;
  char ch = 0;
  while (head.find("\r\n\r\n") == std::string::npos && ::recv(connection, &ch, 1, 0) == 1) head += ch;
  return head;
}

std::string header_value(const std::string& head, std::string name) {
  std::string lowered = head;
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return std::tolower(c); });
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  const auto at = lowered.find("\r\n" + name + ":");
  if (at == std::string::npos) return "";
  const auto start = head.find_first_not_of(' ', at + name.size() + 3);
  return head.substr(start, head.find("\r\n", start) - start);
}

// "bytes=N-" gives N; anything else, 0.
std::size_t range_start(const std::string& range) {
  if (range.rfind("bytes=", 0) != 0) return 0;
  return static_cast<std::size_t>(std::stoull(range.substr(6)));
}

}  // namespace

ModelServer::ModelServer(std::string body, ServeRules rules) : body_(std::move(body)), rules_(rules) {
  listener_ = loopback_listener(port_);
  if (::listen(listener_, 4) != 0) throw std::runtime_error("listen");
  thread_ = std::thread([this] { serve(); });
}

ModelServer::~ModelServer() {
  stopping_ = true;
  ::shutdown(listener_, SHUT_RDWR);
  thread_.join();
  ::close(listener_);
}

std::string ModelServer::url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/models/model.bin"; }

std::vector<std::string> ModelServer::ranges_asked() const {
  const std::lock_guard lock(mutex_);
  return ranges_;
}

void ModelServer::serve() {
  bool first = true;
  while (!stopping_) {
    const int connection = ::accept(listener_, nullptr, nullptr);
    if (connection < 0) return;
    answer(connection, first);
    first = false;
    ::close(connection);
  }
}

void ModelServer::answer(int connection, bool first) {
  const std::string head = request_head(connection);
  const std::string range = header_value(head, "Range");
  {
    const std::lock_guard lock(mutex_);
    ranges_.push_back(range);
  }
  if (rules_.refuse_with_status) {
    const std::string text = "HTTP/1.1 " + std::to_string(*rules_.refuse_with_status) +
                             " Refused\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    send_all(connection, text.data(), text.size());
    return;
  }
  const std::size_t start = rules_.honour_ranges ? std::min(range_start(range), body_.size()) : 0;
  std::string reply = start > 0 ? "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + std::to_string(start) +
                                      "-" + std::to_string(body_.size() - 1) + "/" + std::to_string(body_.size()) +
                                      "\r\n"
                                : std::string("HTTP/1.1 200 OK\r\n");
  reply += "Content-Length: " + std::to_string(body_.size() - start) +
           "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
  if (!send_all(connection, reply.data(), reply.size())) return;
  std::size_t end = body_.size();
  if (first && rules_.first_response_cut_after) end = std::min(end, start + *rules_.first_response_cut_after);
  for (std::size_t at = start; at < end; at += kPiece) {
    if (rules_.pause_per_piece.count() > 0) std::this_thread::sleep_for(rules_.pause_per_piece);
    if (!send_all(connection, body_.data() + at, std::min(kPiece, end - at))) {
      client_left_early_ = true;
      return;
    }
  }
}

std::uint16_t closed_loopback_port() {
  std::uint16_t port = 0;
  const int fd = loopback_listener(port);
  ::close(fd);
  return port;
}

}  // namespace voxwell::testing
