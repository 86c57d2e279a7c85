/*
 * Converts between bytes and unpadded URL-safe Base64 through libsodium, preparing the library on
 * each call. Decoding refuses any text the decoder does not consume to its end.
 */
#include "base64url.h"

#include <sodium.h>

#include "sodium_init.h"

namespace voxwell::gateway {

std::optional<std::string> decode_base64url(std::string_view text) {
  ensure_sodium();
  // A length of 4n+1 cannot come from whole bytes, because the single leftover character carries
  // only six bits, so such text is refused before decoding.
  if (text.size() % 4 == 1) return std::nullopt;
  // Leaves room for 3 bytes per 4 characters plus slack. For example, 6 characters get a 7-byte
  // buffer, and length reports the 4 bytes actually written.
  std::string bytes(text.size() * 3 / 4 + 3, '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(), nullptr,
                        &length, &end, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
      end != text.data() + text.size()) {
    // This is also reached when end stops short of the text's end, so trailing characters the
    // decoder would not read are refused rather than ignored.
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

std::string encode_base64url(std::string_view bytes) {
  ensure_sodium();
  constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  // ENCODED_LEN counts the terminating NUL as well. For example, 5 bytes give 7 characters plus
  // one.
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), kVariant), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    kVariant);
  text.resize(text.size() - 1);  // the encoder's terminating NUL
  return text;
}

}  // namespace voxwell::gateway
