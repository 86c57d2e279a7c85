/*
 * Allows an origin when it is exactly the app's own scheme, a loopback http origin with an
 * optional numeric port, or an entry in the operator's list. Matching is by exact text throughout.
 */
#include "cors_policy.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace voxwell::gateway {
namespace {

bool is_loopback_http_origin(std::string_view origin) {
  for (std::string_view host : {"http://127.0.0.1", "http://localhost"}) {
    if (!origin.starts_with(host)) continue;
    const std::string_view rest = origin.substr(host.size());
    if (rest.empty()) return true;
    if (rest.front() != ':' || rest.size() < 2 || rest.size() > 6) return false;
    const bool digits =
        std::all_of(rest.begin() + 1, rest.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    return digits && std::stoi(std::string(rest.substr(1))) <= 65535;
  }
  return false;
}

}  // namespace

CorsPolicy::CorsPolicy(std::vector<std::string> extra_origins) : extra_origins_(std::move(extra_origins)) {}

bool CorsPolicy::allows(const std::string& origin) const {
  if (origin == "voxwell://app" || is_loopback_http_origin(origin)) return true;
  return std::find(extra_origins_.begin(), extra_origins_.end(), origin) != extra_origins_.end();
}

}  // namespace voxwell::gateway
