#include "voxwell/pipeline/pitch.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "lag_differences.h"
#include "parallel_parts.h"

namespace voxwell::pipeline {
namespace {

constexpr double kLowestNoteHz = 65.40639;     // C2
constexpr double kHighestNoteHz = 2093.005;    // C7
constexpr std::size_t kSmallestLag = 2;
constexpr std::size_t kLargestLag = kPitchFrameLength - 1;
constexpr double kVoicedThreshold = 0.15;
constexpr double kFlatParabola = 1e-12;
constexpr std::size_t kBlocksPerFrame = kPitchFrameLength / kPitchHop;
// A recording long enough to measure in parts is split over the processors;
// parts of at least about eight seconds keep a thread's start negligible.
constexpr std::size_t kFramesPerPartAtLeast = 250;
static_assert(kPitchFrameLength % kPitchHop == 0);

std::size_t to_size(double x) { return x > 0.0 ? static_cast<std::size_t>(x) : 0; }

// The difference function of every frame, evaluated without repeating work.
//
// Frames are kBlocksPerFrame hops long and start on hop boundaries, so a pair of
// samples (i, i + tau) lies in a frame exactly when the hop-sized blocks holding
// i and i + tau both do. Squared differences are therefore summed once per
// (start block, end-block offset, lag), and each frame's d(tau) adds up the
// partial sums of the pairs that fit in it. Every term is non-negative and
// nothing is subtracted, so a silent frame still gets an exact zero and the
// rounding stays at the level of a plain sum.
class BlockedDifference {
 public:
  BlockedDifference(std::span<const float> samples, LagRange lags, const LagDifferenceKernel& kernel)
      : samples_(samples),
        lags_(lags),
        lag_count_(lags.tau_max - lags.tau_min + 1),
        kernel_(kernel),
        row_stride_((lag_count_ + kernel_.lags_per_pass - 1) / kernel_.lags_per_pass * kernel_.lags_per_pass),
        max_offset_((kPitchHop - 1 + lags.tau_min + row_stride_ - 1) / kPitchHop),
        partial_(kBlocksPerFrame * (max_offset_ + 1) * row_stride_),
        window_(kPitchHop + lags.tau_min + row_stride_ + kernel_.lags_per_pass) {}

  // Sums the pairs starting in block k; reads samples up to the end of block
  // `last_block` at most, and counts only pairs ending there or earlier.
  void add_block(std::size_t k, std::size_t last_block) {
    double* sums = block_sums(k % kBlocksPerFrame);
    std::fill(sums, sums + (max_offset_ + 1) * row_stride_, 0.0);

    const std::size_t begin = k * kPitchHop;
    const std::size_t available = std::min(window_.size(), (last_block + 1) * kPitchHop - begin);
    const auto from = samples_.begin() + static_cast<std::ptrdiff_t>(begin);
    std::transform(from, from + static_cast<std::ptrdiff_t>(available), window_.begin(),
                   [](float s) { return static_cast<double>(s); });
    // Lanes past the last lag or past the last counted block read these zeros;
    // their sums are never used.
    std::fill(window_.begin() + static_cast<std::ptrdiff_t>(available), window_.end(), 0.0);

    const std::size_t offsets = std::min(max_offset_, last_block - k);
    for (std::size_t pass = 0; pass < row_stride_; pass += kernel_.lags_per_pass) {
      kernel_.pass(window_.data(), lags_.tau_min + pass, offsets, max_offset_, sums + pass, row_stride_);
    }
  }

  // d(0..tau_max) of the frame starting at block j, once blocks j .. j+3 are added.
  void frame_difference(std::size_t j, std::span<double> d) const {
    std::fill(d.begin(), d.end(), 0.0);
    double* out = d.data() + lags_.tau_min;
    for (std::size_t q = 0; q < kBlocksPerFrame; ++q) {
      const double* sums = block_sums((j + q) % kBlocksPerFrame);
      const std::size_t offsets = std::min(max_offset_, kBlocksPerFrame - 1 - q);
      for (std::size_t r = 0; r <= offsets; ++r) {
        const double* row = sums + r * row_stride_;
        for (std::size_t t = 0; t < lag_count_; ++t) out[t] += row[t];
      }
    }
  }

 private:
  double* block_sums(std::size_t slot) { return partial_.data() + slot * (max_offset_ + 1) * row_stride_; }
  const double* block_sums(std::size_t slot) const {
    return partial_.data() + slot * (max_offset_ + 1) * row_stride_;
  }

  std::span<const float> samples_;
  LagRange lags_;
  std::size_t lag_count_;
  const LagDifferenceKernel& kernel_;
  std::size_t row_stride_;       // lags rounded up to whole passes
  std::size_t max_offset_;       // furthest block a pair of the widest pass can end in
  std::vector<double> partial_;  // [slot][offset][lag]
  std::vector<double> window_;   // one block and the lags beyond it, widened
};

struct FrameRange {
  std::size_t first;
  std::size_t end;
};

// Appends the frequencies of the voiced frames in `range`, in order. Every
// block's sums depend on the samples alone, so a range gives exactly what the
// same frames give inside a longer run.
void track_frames(std::span<const float> samples, LagRange lags, const LagDifferenceKernel& kernel,
                  std::uint32_t sample_rate, FrameRange range, std::size_t last_block, std::vector<double>& track) {
  BlockedDifference difference(samples, lags, kernel);
  std::vector<double> d(lags.tau_max + 1);
  std::vector<double> scratch(lags.tau_max + 1);
  for (std::size_t k = range.first; k + 1 < range.end + kBlocksPerFrame; ++k) {
    difference.add_block(k, last_block);
    if (k + 1 < range.first + kBlocksPerFrame) continue;
    difference.frame_difference(k + 1 - kBlocksPerFrame, d);
    if (const auto f0 = frame_frequency(d, lags, sample_rate, scratch)) track.push_back(*f0);
  }
}

}  // namespace

LagRange pitch_lag_range(std::uint32_t sample_rate) {
  const double rate = sample_rate;
  return {std::max(to_size(std::floor(rate / kHighestNoteHz)), kSmallestLag),
          std::min(to_size(std::ceil(rate / kLowestNoteHz)), kLargestLag)};
}

std::size_t pitch_frame_count(std::size_t n) {
  return n < kPitchFrameLength ? 0 : (n - kPitchFrameLength) / kPitchHop + 1;
}

std::optional<double> frame_frequency(std::span<const double> d, LagRange lags, std::uint32_t sample_rate,
                                      std::span<double> c) {
  const std::size_t tau_min = lags.tau_min;
  const std::size_t tau_max = lags.tau_max;

  // Cumulative mean normalised difference.
  std::fill(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(tau_max + 1), 1.0);
  double running = 0.0;
  for (std::size_t tau = 1; tau <= tau_max; ++tau) {
    running += d[tau];
    if (tau >= tau_min && running > 0.0) c[tau] = d[tau] * static_cast<double>(tau) / running;
  }

  // Only the first dip below the threshold counts; there is no fall-back to the
  // global minimum, so an unclear frame stays unvoiced.
  std::size_t tau = tau_min;
  while (tau < tau_max && !(c[tau] < kVoicedThreshold)) ++tau;
  if (tau >= tau_max) return std::nullopt;
  while (tau < tau_max && c[tau + 1] < c[tau]) ++tau;

  double period = static_cast<double>(tau);
  if (tau < tau_max && tau > tau_min) {
    const double a = c[tau - 1];
    const double b = c[tau];
    const double e = c[tau + 1];
    const double denominator = 2.0 * (2.0 * b - e - a);
    if (std::fabs(denominator) > kFlatParabola) period = static_cast<double>(tau) + (e - a) / denominator;
  }

  const double f0 = static_cast<double>(sample_rate) / period;
  if (f0 < kLowestNoteHz || f0 > kHighestNoteHz) return std::nullopt;
  return f0;
}

std::vector<double> pitch_track(std::span<const float> samples, std::uint32_t sample_rate) {
  return pitch_track(samples, sample_rate, lag_difference_kernel());
}

std::vector<double> pitch_track(std::span<const float> samples, std::uint32_t sample_rate,
                                const LagDifferenceKernel& kernel) {
  const LagRange lags = pitch_lag_range(sample_rate);
  const std::size_t frames = pitch_frame_count(samples.size());
  // A frame needs at least one lag below tau_max to test against the threshold.
  if (frames == 0 || lags.tau_max <= lags.tau_min) return {};

  const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t parts = std::clamp<std::size_t>(frames / kFramesPerPartAtLeast, 1, processors);
  const std::size_t last_block = frames - 1 + kBlocksPerFrame - 1;
  std::vector<std::vector<double>> voiced(parts);
  run_parts(parts, [&](std::size_t part) {
    track_frames(samples, lags, kernel, sample_rate, {frames * part / parts, frames * (part + 1) / parts}, last_block,
                 voiced[part]);
  });
  std::vector<double> track = std::move(voiced[0]);
  for (std::size_t part = 1; part < parts; ++part) track.insert(track.end(), voiced[part].begin(), voiced[part].end());
  return track;
}

}  // namespace voxwell::pipeline
