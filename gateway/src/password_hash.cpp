#include "password_hash.h"

#include <sodium.h>

#include <stdexcept>

#include "sodium_init.h"

namespace voxwell::gateway {

std::string hash_password(std::string_view password) {
  ensure_sodium();
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    throw std::runtime_error("password hashing ran out of memory");
  }
  return hash;
}

bool verify_password(const std::string& hash, std::string_view password) {
  ensure_sodium();
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

void verify_against_decoy(std::string_view password) {
  static const std::string decoy = hash_password("decoy password never issued");
  verify_password(decoy, password);
}

}  // namespace voxwell::gateway
