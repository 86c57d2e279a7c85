// Institute sign-ins get a random session token; only its digest is stored.
#pragma once

#include <string>
#include <string_view>

namespace voxwell::gateway {

// 32 random bytes, URL-safe Base64 without padding.
std::string new_session_token();
// Hex SHA-256 of the token text.
std::string session_token_digest(std::string_view token);

}  // namespace voxwell::gateway
