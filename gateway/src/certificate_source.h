// Fetches the identity service's signing certificates and keeps them for as
// long as the answer's Cache-Control max-age allows, and not a moment longer:
// when the address cannot be reached after that, no key is trusted until it can.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "identity_keys.h"

namespace voxwell::gateway {

inline constexpr const char* kDefaultFirebaseCertsUrl =
    "https://www.googleapis.com/robot/v1/metadata/x509/securetoken@system.gserviceaccount.com";

class CertificateSource {
 public:
  explicit CertificateSource(std::string url);

  // The keys in force (nothing when none are); fetched when none are held or their time is up.
  std::shared_ptr<const PublicKeys> keys(std::int64_t now);
  // Keys rotate: a token naming a key we do not hold makes us look again, but
  // not more than once in a while, so made-up key ids cannot flood the service.
  std::shared_ptr<const PublicKeys> refresh_for_unknown_key(std::int64_t now);

 private:
  void fetch_locked(std::int64_t now);

  std::string url_;
  std::mutex mutex_;
  std::shared_ptr<const PublicKeys> keys_;
  std::int64_t expires_at_ = 0;
  std::int64_t last_attempt_ = 0;
  bool attempted_ = false;
};

}  // namespace voxwell::gateway
