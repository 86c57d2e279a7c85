#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace voxwell::gateway {

// URL-safe Base64 as used in identity tokens: no padding, no other characters.
std::optional<std::string> decode_base64url(std::string_view text);
std::string encode_base64url(std::string_view bytes);

}  // namespace voxwell::gateway
