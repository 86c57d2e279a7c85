#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace voxwell::pipeline {

// Voice measurements of one recording. Every field has a defined "nothing measured"
// value (the default member values below), so a silent or very short recording is
// an ordinary input.
struct SignalMetrics {
  double pitch_variance = 0.0;        // population variance of the smoothed pitch track, Hz²
  std::uint64_t pitch_jump_count = 0; // neighbouring smoothed pitch values more than 50 Hz apart
  double jitter = 0.0;                // relative period-to-period change, 0..1
  double total_pause_seconds = 0.0;   // sum of pauses longer than 0.2 s
  double mean_pause_seconds = 0.0;    // average length of those pauses
  bool few_pauses = true;             // fewer than 3 such pauses
  double mean_rms = 0.0;              // average RMS over 2048-sample frames (projection level)
  double shimmer = 0.0;               // relative frame-to-frame change of peak amplitude, 0..1

  friend bool operator==(const SignalMetrics&, const SignalMetrics&) = default;
};

// Total for every input, including an empty one. Samples are mono floats in -1..1.
SignalMetrics measure_signal(std::span<const float> samples, std::uint32_t sample_rate);

// Element `index` of the input padded by reflection: n mirrored samples, the
// input, n mirrored samples (the edge samples are not repeated); indices that
// run off the input are clamped to its ends, and an empty input pads with zeros.
float reflected_sample(std::span<const float> samples, std::size_t n, std::size_t index);

}  // namespace voxwell::pipeline
