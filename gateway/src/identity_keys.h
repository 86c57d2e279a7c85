// The identity service publishes its token-signing keys as a JSON map from key
// id to an X.509 certificate in PEM form; tokens are checked against the
// public keys inside those certificates, while the certificates are valid.
#pragma once

#include <openssl/evp.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace voxwell::gateway {

using PublicKey = std::shared_ptr<EVP_PKEY>;

struct CertifiedKey {
  PublicKey key;
  std::int64_t not_before = 0;  // seconds since the epoch
  std::int64_t not_after = 0;
};

using PublicKeys = std::map<std::string, CertifiedKey, std::less<>>;

// RSA keys of every certificate in the map; nothing when the text is not such
// a map or any certificate does not hold an RSA key.
std::optional<PublicKeys> parse_certificate_map(std::string_view json_text);

// max-age of a Cache-Control header, in seconds (nothing when absent).
std::optional<std::int64_t> cache_max_age(std::string_view cache_control);

}  // namespace voxwell::gateway
