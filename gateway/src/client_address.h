// Whose request is it? The direct peer, unless the peer is one of the proxies
// the operator trusts; then the nearest address in X-Forwarded-For that is not
// itself a trusted proxy. A client can write anything into that header, so it
// is believed only as far as trusted proxies have appended to it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace voxwell::gateway {

class TrustedProxies {
 public:
  // Throws std::invalid_argument naming an entry that is not an IP address.
  explicit TrustedProxies(const std::vector<std::string>& addresses);

  bool trusts(std::string_view address) const;
  std::string client_address(std::string_view peer, std::string_view forwarded_for) const;

 private:
  std::vector<std::string> addresses_;  // canonical text
};

// Canonical text of an IPv4 or IPv6 address (IPv4-mapped IPv6 as plain IPv4),
// or empty when the text is not one.
std::string canonical_ip(std::string_view text);

}  // namespace voxwell::gateway
