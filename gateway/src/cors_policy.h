// Which web origins may call the gateway from a page: the desktop app's own
// scheme, the browser host on the loopback address (any port), and any origin
// the operator adds.
#pragma once

#include <string>
#include <vector>

namespace voxwell::gateway {

class CorsPolicy {
 public:
  explicit CorsPolicy(std::vector<std::string> extra_origins);
  bool allows(const std::string& origin) const;

 private:
  std::vector<std::string> extra_origins_;
};

}  // namespace voxwell::gateway
