#pragma once

// The PCM wire format: 16 kHz mono signed 16-bit little-endian samples without a
// header, as standard Base64 with canonical padding.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "voxwell/core/outcome.h"

namespace voxwell::core {

inline constexpr std::uint32_t kWireSampleRate = 16000;

// A wire sample as the analyses take it: -1..1.
inline float wire_sample_value(std::int16_t value) { return static_cast<float>(value) / 32768.0f; }

// Samples in -1..1 (wire_sample_value), or "bad pcm base64: ..." / "empty audio".
// White space around the text is ignored; inside it is a fault.
Outcome<std::vector<float>> decode_pcm_base64(std::string_view text);

std::string encode_pcm_base64(std::span<const std::int16_t> samples);

}  // namespace voxwell::core
