// Open connections, counted in all and per client address: an address past
// its share, or a server past its total, has new connections closed at once,
// so one client cannot take every socket. Trusted proxies carry many clients
// and have only the total to keep to.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace voxwell::gateway {

class ConnectionLimits {
 public:
  // Held by a connection while it is open; the count drops when it goes.
  class Ticket {
   public:
    Ticket(ConnectionLimits* limits, std::string address) : limits_(limits), address_(std::move(address)) {}
    Ticket(Ticket&& other) noexcept;
    Ticket& operator=(Ticket&&) = delete;
    ~Ticket();

   private:
    ConnectionLimits* limits_;
    std::string address_;  // empty for a trusted proxy's connection
  };

  ConnectionLimits(std::size_t total, std::size_t per_address) : total_(total), per_address_(per_address) {}

  // A ticket, or nothing when the connection must be closed.
  std::optional<Ticket> admit(const std::string& address, bool counted_per_address);

 private:
  void release(const std::string& address);

  const std::size_t total_;
  const std::size_t per_address_;
  std::mutex mutex_;
  std::size_t open_ = 0;
  std::map<std::string, std::size_t> by_address_;
};

}  // namespace voxwell::gateway
