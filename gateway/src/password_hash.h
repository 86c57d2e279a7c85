// Institute passwords are kept only as Argon2id hashes.
#pragma once

#include <string>
#include <string_view>

namespace voxwell::gateway {

inline constexpr std::size_t kMinPasswordLength = 6;
inline constexpr std::size_t kMaxPasswordLength = 128;

std::string hash_password(std::string_view password);
bool verify_password(const std::string& hash, std::string_view password);
// Spends the time of one verification, so an unknown Login ID answers no
// faster than a wrong password.
void verify_against_decoy(std::string_view password);

}  // namespace voxwell::gateway
