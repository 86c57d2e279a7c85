// A client socket under the test's full control, for what HTTP libraries will
// not do: connect from a chosen loopback address, send a request a byte at a
// time, stall half-way, or send encodings by hand.
#pragma once

#include <chrono>
#include <string>

namespace voxwell::gateway::testing {

class RawConnection {
 public:
  // from: the local loopback address to connect from (any of 127.0.0.0/8).
  RawConnection(int port, const std::string& from = "127.0.0.1");
  RawConnection(RawConnection&& other) noexcept;
  RawConnection& operator=(RawConnection&&) = delete;
  ~RawConnection();

  // False once the server has closed or reset the connection.
  bool send(const std::string& bytes);
  // Lets the system hold only about `bytes` of what is sent and not yet taken
  // by the server, as a real network would: a larger send is still being
  // written while the server answers.
  void limit_send_buffer(int bytes);
  // Reads one whole answer (header and Content-Length body); empty when the
  // connection closes first or nothing complete arrives in time.
  std::string read_response(std::chrono::milliseconds wait);
  // True when the server closes or resets the connection within `wait`
  // (anything it sends first is skipped).
  bool closed_within(std::chrono::milliseconds wait);

 private:
  int fd_ = -1;
  std::string pending_;
};

// The status code of an answer read by read_response, or 0.
int status_of(const std::string& response);

// Raises this process's open-file limit to its maximum.
void raise_open_file_limit();

}  // namespace voxwell::gateway::testing
