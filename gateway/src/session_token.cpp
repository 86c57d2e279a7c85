/*
 * Issues random session tokens and the digests that stand in for them in storage, starting
 * libsodium before each.
 */
#include "session_token.h"

#include <sodium.h>

#include "base64url.h"
#include "sodium_init.h"

namespace voxwell::gateway {

std::string new_session_token() {
  ensure_sodium();
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  // 32 bytes give 43 unpadded Base64 characters.
  return encode_base64url(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
}

std::string session_token_digest(std::string_view token) {
  ensure_sodium();
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(token.data()), token.size());
  char hex[crypto_hash_sha256_BYTES * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  // The hex text is 64 characters, and sodium_bin2hex terminates it in the extra byte.
  return hex;
}

}  // namespace voxwell::gateway
