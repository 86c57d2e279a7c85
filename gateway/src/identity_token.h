// Checks identity tokens (the identity service's signed JWTs). Only RS256 with
// a published key is accepted; unsigned tokens ("none") only when the server
// runs against the service's local emulator.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "certificate_source.h"

namespace voxwell::gateway {

struct IdentitySettings {
  std::string project_id;
  bool emulator = false;
  std::int64_t leeway_seconds = 60;
};

struct VerifiedIdentity {
  std::string uid;
  std::string email;  // lower case; empty when the token has none
  bool email_verified = false;
  std::string sign_in_provider;
};

struct TokenCheck {
  std::optional<VerifiedIdentity> identity;
  std::string refusal;  // why the token was refused, for the log
};

class IdentityTokenVerifier {
 public:
  IdentityTokenVerifier(IdentitySettings settings, CertificateSource& certificates);
  TokenCheck verify(std::string_view token, std::int64_t now) const;

 private:
  IdentitySettings settings_;
  std::string issuer_;
  CertificateSource& certificates_;
};

inline constexpr std::size_t kMaxIdentityTokenLength = 8192;

}  // namespace voxwell::gateway
