#include "voxwell/core/pcm.h"

#include "voxwell/core/base64.h"
#include "voxwell/pipeline/unicode_text.h"

namespace voxwell::core {

Outcome<std::vector<float>> decode_pcm_base64(std::string_view text) {
  using Result = Outcome<std::vector<float>>;
  auto bytes = decode_base64(pipeline::unicode::trim(text));
  if (!bytes.ok()) return Result::failure("bad pcm base64: " + bytes.failure_text());

  const std::vector<std::uint8_t>& raw = bytes.value();
  // A trailing odd byte is half a sample and is dropped.
  std::vector<float> samples(raw.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const auto value = static_cast<std::int16_t>(static_cast<std::uint16_t>(raw[2 * i] | (raw[2 * i + 1] << 8)));
    samples[i] = wire_sample_value(value);
  }
  if (samples.empty()) return Result::failure("empty audio");
  return Result::success(std::move(samples));
}

std::string encode_pcm_base64(std::span<const std::int16_t> samples) {
  std::vector<std::uint8_t> bytes(samples.size() * 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const auto value = static_cast<std::uint16_t>(samples[i]);
    bytes[2 * i] = static_cast<std::uint8_t>(value & 0xff);
    bytes[2 * i + 1] = static_cast<std::uint8_t>(value >> 8);
  }
  return encode_base64(bytes);
}

}  // namespace voxwell::core
