#include "voxwell/pipeline/dsp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <optional>

#include "parallel_parts.h"
#include "voxwell/pipeline/pitch.h"

namespace voxwell::pipeline {
namespace {

// Tracks shorter than this are too short for a median window and used as they are.
constexpr std::size_t kSmoothingMinValues = 5;
constexpr std::size_t kSmoothingRadius = 2;
constexpr double kPitchJumpHz = 50.0;

// Each value becomes the median of its unsmoothed neighbours i-2 .. i+2 (cut at the
// ends); an even-sized window takes the upper middle value.
std::vector<double> median_smoothed(const std::vector<double>& track) {
  if (track.size() < kSmoothingMinValues) return track;
  std::vector<double> smoothed(track.size());
  std::array<double, 2 * kSmoothingRadius + 1> window{};
  for (std::size_t i = 0; i < track.size(); ++i) {
    const std::size_t begin = i >= kSmoothingRadius ? i - kSmoothingRadius : 0;
    const std::size_t end = std::min(i + kSmoothingRadius + 1, track.size());
    const std::size_t m = end - begin;
    std::copy(track.begin() + static_cast<std::ptrdiff_t>(begin), track.begin() + static_cast<std::ptrdiff_t>(end),
              window.begin());
    // Insertion sort: at most five values.
    for (std::size_t a = 1; a < m; ++a) {
      for (std::size_t b = a; b > 0 && window[b] < window[b - 1]; --b) std::swap(window[b], window[b - 1]);
    }
    smoothed[i] = window[m / 2];
  }
  return smoothed;
}

void add_pitch_statistics(const std::vector<double>& p, SignalMetrics& out) {
  const std::size_t n = p.size();
  if (n == 0) return;
  double sum = 0.0;
  for (const double v : p) sum += v;
  const double mean = sum / static_cast<double>(n);
  double squares = 0.0;
  for (const double v : p) squares += (v - mean) * (v - mean);
  out.pitch_variance = squares / static_cast<double>(n);
  if (n < 2) return;

  double period_sum = 0.0;
  double period_change_sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    period_sum += 1.0 / p[i];
    if (i == 0) continue;
    if (std::fabs(p[i] - p[i - 1]) > kPitchJumpHz) ++out.pitch_jump_count;
    period_change_sum += std::fabs(1.0 / p[i] - 1.0 / p[i - 1]);
  }
  const double mean_change = period_change_sum / static_cast<double>(n - 1);
  const double mean_period = period_sum / static_cast<double>(n);
  out.jitter = std::min(mean_change / mean_period, 1.0);
}

double piece_energy(const float* p, std::size_t block) {
  // Four running sums keep the additions from waiting on each other.
  double partial[4] = {0.0, 0.0, 0.0, 0.0};
  const std::size_t whole = block / 4 * 4;
  for (std::size_t i = 0; i < whole; i += 4) {
    for (std::size_t k = 0; k < 4; ++k) partial[k] += static_cast<double>(p[i + k]) * static_cast<double>(p[i + k]);
  }
  for (std::size_t i = whole; i < block; ++i) partial[0] += static_cast<double>(p[i]) * static_cast<double>(p[i]);
  return (partial[0] + partial[1]) + (partial[2] + partial[3]);
}

// Sum of squares of consecutive `block`-sized pieces of the samples padded by
// reflection (a trailing partial piece is left out), read in place: only the
// pieces that reach into the mirrored ends are copied. Frames that overlap are
// then added up from whole pieces instead of re-squaring every sample once per
// frame that holds it.
std::vector<double> padded_block_energies(std::span<const float> samples, std::size_t pad, std::size_t block) {
  const std::size_t size = samples.size();
  std::vector<double> energies((size + 2 * pad) / block);
  std::vector<float> edge(block);
  for (std::size_t b = 0; b < energies.size(); ++b) {
    const std::size_t start = b * block;
    if (start >= pad && start + block <= pad + size) {
      energies[b] = piece_energy(samples.data() + (start - pad), block);
      continue;
    }
    for (std::size_t i = 0; i < block; ++i) edge[i] = reflected_sample(samples, pad, start + i);
    energies[b] = piece_energy(edge.data(), block);
  }
  return energies;
}

// RMS of every frame of `frame` samples, `hop` apart, over x; both are whole
// multiples of `block`, the size of the pieces in `energies`.
std::vector<double> frame_rms(const std::vector<double>& energies, std::size_t count, std::size_t frame,
                              std::size_t hop, std::size_t block) {
  std::vector<double> rms(count);
  const std::size_t pieces = frame / block;
  for (std::size_t k = 0; k < count; ++k) {
    const double* e = energies.data() + k * (hop / block);
    double sum = 0.0;
    for (std::size_t i = 0; i < pieces; ++i) sum += e[i];
    rms[k] = std::sqrt(sum / static_cast<double>(frame));
  }
  return rms;
}

struct FrameGrid {
  std::size_t frame = 0;  // samples per frame
  std::size_t hop = 0;    // samples between frame starts
  std::size_t block = 0;  // largest piece size that tiles both
};

// 25 ms frames every 10 ms; none for rates too low to hold a 10 ms hop.
std::optional<FrameGrid> short_frames(std::uint32_t sample_rate) {
  const auto frame = static_cast<std::size_t>(0.025 * sample_rate);
  const auto hop = static_cast<std::size_t>(0.01 * sample_rate);
  if (frame == 0 || hop == 0) return std::nullopt;
  return FrameGrid{frame, hop, std::gcd(frame, hop)};
}

// Pauses are the gaps between stretches of frames within 30 dB of the loudest one.
void add_pauses(std::span<const float> samples, std::uint32_t sample_rate, SignalMetrics& out) {
  const auto grid = short_frames(sample_rate);
  if (!grid) return;
  const std::size_t pad = grid->frame / 2;
  const std::size_t padded_size = samples.size() + 2 * pad;
  if (padded_size < grid->frame) return;
  const std::size_t count = (padded_size - grid->frame) / grid->hop + 1;
  const std::vector<double> rms =
      frame_rms(padded_block_energies(samples, pad, grid->block), count, grid->frame, grid->hop, grid->block);

  const double loudest = *std::max_element(rms.begin(), rms.end());
  if (!(loudest > 0.0)) return;
  constexpr double kSpeechBelowLoudest = 0.03162277660168379;  // 10^-1.5, 30 dB down
  const double threshold = loudest * kSpeechBelowLoudest;

  constexpr double kPauseMinSeconds = 0.2;
  constexpr std::size_t kFewPausesBelow = 3;
  const std::size_t n = samples.size();
  const std::size_t hop = grid->hop;
  std::size_t pauses = 0;
  double total = 0.0;
  bool have_previous = false;
  std::size_t previous_end = 0;
  for (std::size_t k = 0; k < count;) {
    if (!(rms[k] > threshold)) {
      ++k;
      continue;
    }
    const std::size_t first = k;
    while (k < count && rms[k] > threshold) ++k;
    const std::size_t start = first * hop;
    const std::size_t end = std::min(k * hop, n);
    if (have_previous) {
      const double gap = (static_cast<double>(start) - static_cast<double>(previous_end)) / sample_rate;
      if (gap > kPauseMinSeconds) {
        ++pauses;
        total += gap;
      }
    }
    have_previous = true;
    previous_end = end;
  }
  out.total_pause_seconds = total;
  out.mean_pause_seconds = pauses > 0 ? total / static_cast<double>(pauses) : 0.0;
  out.few_pauses = pauses < kFewPausesBelow;
}

// Average loudness over centred 2048-sample frames.
double projection_level(std::span<const float> samples) {
  constexpr std::size_t kFrame = 2048;
  constexpr std::size_t kHop = 512;
  const std::size_t count = samples.size() / kHop + 1;
  const std::vector<double> rms = frame_rms(padded_block_energies(samples, kFrame / 2, kHop), count, kFrame, kHop, kHop);
  double total = 0.0;
  for (const double r : rms) total += r;
  return total / static_cast<double>(count);
}

// Frame-to-frame change of the peak of the pre-emphasised magnitude.
double shimmer(std::span<const float> samples, std::uint32_t sample_rate) {
  const std::size_t n = samples.size();
  const auto grid = short_frames(sample_rate);
  if (n < 2 || !grid || grid->frame > n) return 0.0;
  const std::size_t count = (n - grid->frame) / grid->hop + 1;
  if (count < 2) return 0.0;

  // Peak of every block-sized piece; a frame's peak is the largest of its pieces.
  constexpr double kPreEmphasis = 0.97;
  std::vector<double> piece_peaks(n / grid->block);
  for (std::size_t b = 0; b < piece_peaks.size(); ++b) {
    const std::size_t begin = b * grid->block;
    double peak = begin == 0 ? std::fabs(static_cast<double>(samples[0])) : 0.0;
    for (std::size_t i = std::max<std::size_t>(begin, 1); i < begin + grid->block; ++i) {
      const double e = std::fabs(static_cast<double>(samples[i]) - kPreEmphasis * static_cast<double>(samples[i - 1]));
      peak = e > peak ? e : peak;
    }
    piece_peaks[b] = peak;
  }

  const std::size_t pieces = grid->frame / grid->block;
  const std::size_t step = grid->hop / grid->block;
  double peak_sum = 0.0;
  double change_sum = 0.0;
  double previous_peak = 0.0;
  for (std::size_t k = 0; k < count; ++k) {
    const auto first = piece_peaks.begin() + static_cast<std::ptrdiff_t>(k * step);
    const double peak = *std::max_element(first, first + static_cast<std::ptrdiff_t>(pieces));
    peak_sum += peak;
    if (k > 0) change_sum += std::fabs(peak - previous_peak);
    previous_peak = peak;
  }
  constexpr double kSilenceGuard = 1e-10;
  const double mean_change = change_sum / static_cast<double>(count - 1);
  const double mean_peak = peak_sum / static_cast<double>(count);
  return std::min(mean_change / (mean_peak + kSilenceGuard), 1.0);
}

void add_loudness_measures(std::span<const float> samples, std::uint32_t sample_rate, SignalMetrics& out) {
  add_pauses(samples, sample_rate, out);
  out.mean_rms = projection_level(samples);
  out.shimmer = shimmer(samples, sample_rate);
}

}  // namespace

float reflected_sample(std::span<const float> samples, std::size_t n, std::size_t index) {
  const std::size_t size = samples.size();
  if (size == 0) return 0.0f;
  const std::size_t last = size - 1;
  if (index < n) return samples[std::min(n - index, last)];
  if (index < n + size) return samples[index - n];
  const std::size_t i = index - n - size;
  return samples[last >= i + 1 ? last - 1 - i : 0];
}

SignalMetrics signal_metrics_from_pitch_track(const std::vector<double>& raw_track, std::span<const float> samples,
                                              std::uint32_t sample_rate) {
  SignalMetrics metrics;
  add_pitch_statistics(median_smoothed(raw_track), metrics);
  add_loudness_measures(samples, sample_rate, metrics);
  return metrics;
}

// The loudness measures take a fraction of the pitch track's time and need
// nothing from it, so on a recording of some length they run beside it; on a
// short one a thread would cost more than it saves.
SignalMetrics measure_signal(std::span<const float> samples, std::uint32_t sample_rate) {
  constexpr double kBesideAtLeastSeconds = 4.0;
  SignalMetrics metrics;
  std::vector<double> track;
  const auto measure = [&](std::size_t part) {
    if (part == 0) {
      track = pitch_track(samples, sample_rate);
    } else {
      add_loudness_measures(samples, sample_rate, metrics);
    }
  };
  if (static_cast<double>(samples.size()) >= kBesideAtLeastSeconds * sample_rate) {
    run_parts(2, measure);
  } else {
    measure(0);
    measure(1);
  }
  add_pitch_statistics(median_smoothed(track), metrics);
  return metrics;
}

}  // namespace voxwell::pipeline
