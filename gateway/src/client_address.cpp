/*
 * Normalises IP address text through inet_pton and inet_ntop, so that differently written forms of
 * one address compare equal, and uses that form to decide which client a request belongs to. The
 * proxy list is canonicalised once at construction. Each lookup canonicalises the peer and every
 * X-Forwarded-For entry it reads, walking from the right end while the current address is a
 * trusted proxy.
 */
#include "client_address.h"

#include <arpa/inet.h>

#include <algorithm>
#include <stdexcept>

namespace voxwell::gateway {
namespace {

// Strips only spaces and tabs, the padding found around comma-separated header entries.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string canonical_ip(std::string_view text) {
  const std::string address(trimmed(text));
  char buffer[INET6_ADDRSTRLEN];
  in_addr v4{};
  // IPv4 text is tried first; inet_ntop writes it back in canonical form.
  if (inet_pton(AF_INET, address.c_str(), &v4) == 1) return inet_ntop(AF_INET, &v4, buffer, sizeof buffer);
  in6_addr v6{};
  if (inet_pton(AF_INET6, address.c_str(), &v6) != 1) return {};
  if (IN6_IS_ADDR_V4MAPPED(&v6)) {
    // The last four of the sixteen bytes are the IPv4 address, already in network order.
    std::copy_n(v6.s6_addr + 12, 4, reinterpret_cast<unsigned char*>(&v4.s_addr));
    return inet_ntop(AF_INET, &v4, buffer, sizeof buffer);
  }
  return inet_ntop(AF_INET6, &v6, buffer, sizeof buffer);
}

TrustedProxies::TrustedProxies(const std::vector<std::string>& addresses) {
  for (const std::string& address : addresses) {
    std::string canonical = canonical_ip(address);
    // A bad entry fails construction rather than leaving the list one entry short.
    if (canonical.empty()) throw std::invalid_argument("not an IP address: " + address);
    addresses_.push_back(std::move(canonical));
  }
}

bool TrustedProxies::trusts(std::string_view address) const {
  const std::string canonical = canonical_ip(address);
  return !canonical.empty() && std::find(addresses_.begin(), addresses_.end(), canonical) != addresses_.end();
}

std::string TrustedProxies::client_address(std::string_view peer, std::string_view forwarded_for) const {
  std::string client = canonical_ip(peer);
  // A peer that is not an IP address is kept as given; trusts() is false for it, so the header is
  // ignored.
  if (client.empty()) client = std::string(peer);
  // Walk back from the hop nearest to us while each hop is one we trust.
  while (trusts(client) && !forwarded_for.empty()) {
    const auto comma = forwarded_for.rfind(',');
    const std::string_view entry = comma == std::string_view::npos ? forwarded_for : forwarded_for.substr(comma + 1);
    forwarded_for = comma == std::string_view::npos ? std::string_view() : forwarded_for.substr(0, comma);
    const std::string hop = canonical_ip(entry);
    // A malformed entry is the word of whoever sent it, the last hop we trusted.
    if (hop.empty()) break;
    client = hop;
  }
  return client;
}

}  // namespace voxwell::gateway
