/*
 * Counts admissions under one mutex. Each Ticket handed out calls release when it is destroyed,
 * undoing what admit added for it.
 */
#include "connection_limits.h"

#include <utility>

namespace voxwell::gateway {

// The moved-from ticket's pointer is nulled, so only the new ticket releases.
ConnectionLimits::Ticket::Ticket(Ticket&& other) noexcept
    : limits_(std::exchange(other.limits_, nullptr)), address_(std::move(other.address_)) {}

ConnectionLimits::Ticket::~Ticket() {
  if (limits_) limits_->release(address_);
}

std::optional<ConnectionLimits::Ticket> ConnectionLimits::admit(const std::string& address, bool counted_per_address) {
  std::lock_guard lock(mutex_);
  // The total is checked first, so a full server refuses before any per-address count is touched.
  if (open_ >= total_) return std::nullopt;
  if (counted_per_address) {
    std::size_t& count = by_address_[address];
    if (count >= per_address_) return std::nullopt;
    ++count;
  }
  ++open_;
  // Uncounted connections carry an empty address, which release reads as "total only".
  return Ticket(this, counted_per_address ? address : std::string());
}

void ConnectionLimits::release(const std::string& address) {
  std::lock_guard lock(mutex_);
  --open_;
  if (address.empty()) return;
  const auto it = by_address_.find(address);
  // Counts that reach zero are erased, so the map keeps only addresses with open connections.
  if (it != by_address_.end() && --it->second == 0) by_address_.erase(it);
}

}  // namespace voxwell::gateway
