// Command-line settings of the serving gateway.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "http_server.h"
#include "identity_token.h"

namespace voxwell::gateway {

struct ServeOptions {
  std::string db_path;
  ServerSettings server;
  IdentitySettings identity;
  std::string certs_url = kDefaultFirebaseCertsUrl;
};

// Options, or the message explaining what is wrong with them.
std::variant<ServeOptions, std::string> parse_serve_options(const std::vector<std::string>& args);

extern const char* const kServeUsage;

}  // namespace voxwell::gateway
