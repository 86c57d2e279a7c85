/*
 * Reads any file libsndfile can open and returns mono 16-bit samples at core::kWireSampleRate. A
 * file that is already mono, at that rate and 16-bit PCM is read as shorts directly. Any other
 * file is read as floats, averaged across channels, resampled by soxr in one call when its rate
 * differs, then scaled and clamped to 16 bits. Failures come back as an Outcome with a message.
 */
#include "audio_file.h"

#include <sndfile.h>
#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "voxwell/core/pcm.h"

namespace voxwell::cli {
namespace {

using Result = core::Outcome<std::vector<std::int16_t>>;

struct SndfileCloser {
  // Lets unique_ptr close the SNDFILE on every return path.
  void operator()(SNDFILE* file) const { sf_close(file); }
};

std::vector<float> mix_to_mono(std::vector<float> interleaved, int channels) {
  if (channels == 1) return interleaved;
  // Integer division drops a trailing partial frame.
  const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
  std::vector<float> mono(frames);
  for (std::size_t f = 0; f < frames; ++f) {
    // Sums in double before averaging: stereo samples 0.5 and -0.25 give 0.125.
    double sum = 0.0;
    for (int c = 0; c < channels; ++c) sum += interleaved[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
    mono[f] = static_cast<float>(sum / channels);
  }
  return mono;
}

core::Outcome<std::vector<float>> resample(std::vector<float> mono, int rate) {
  if (rate == static_cast<int>(core::kWireSampleRate)) return core::Outcome<std::vector<float>>::success(std::move(mono));
  const double ratio = static_cast<double>(core::kWireSampleRate) / rate;
  // ratio is the wire rate over the file rate. A file at twice the wire rate gives 0.5, so 1000
  // samples get 500 slots plus 16 spare, and out is then cut to what soxr produced.
  std::vector<float> out(static_cast<std::size_t>(std::ceil(static_cast<double>(mono.size()) * ratio)) + 16);
  std::size_t used = 0;
  std::size_t produced = 0;
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
  const soxr_error_t error = soxr_oneshot(rate, core::kWireSampleRate, 1, mono.data(), mono.size(), &used,
                                          out.data(), out.size(), &produced, nullptr, &quality, nullptr);
  if (error != nullptr) return core::Outcome<std::vector<float>>::failure(std::string("cannot resample: ") + error);
  out.resize(produced);
  return core::Outcome<std::vector<float>>::success(std::move(out));
}

std::int16_t to_sample(float value) {
  // A full-scale 1.0 scales to 32768, one past the int16 range, so the clamp makes it 32767; -1.0
  // gives -32768 as it is.
  const double scaled = std::round(static_cast<double>(value) * 32768.0);
  return static_cast<std::int16_t>(std::clamp(scaled, -32768.0, 32767.0));
}

}  // namespace

Result read_audio_as_wire_samples(const std::filesystem::path& path) {
  SF_INFO info{};
  const std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file) return Result::failure("cannot read " + path.string() + ": " + sf_strerror(nullptr));
  // A header with no channels or no rate is refused before frames and channels are multiplied to
  // size the buffers.
  if (info.channels <= 0 || info.samplerate <= 0) return Result::failure("cannot read " + path.string() + ": no audio");

  // A file already in the wire's form is taken as stored: the same samples the
  // conversion below would give, without it.
  if (info.channels == 1 && info.samplerate == static_cast<int>(core::kWireSampleRate) &&
      (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames));
    // Trimmed to the frames actually read, which may be fewer than the header says.
    samples.resize(static_cast<std::size_t>(sf_readf_short(file.get(), samples.data(), info.frames)));
    return Result::success(std::move(samples));
  }

  std::vector<float> interleaved(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
  const sf_count_t read = sf_readf_float(file.get(), interleaved.data(), info.frames);
  interleaved.resize(static_cast<std::size_t>(read) * static_cast<std::size_t>(info.channels));

  auto resampled = resample(mix_to_mono(std::move(interleaved), info.channels), info.samplerate);
  if (!resampled.ok()) return Result::failure(resampled.failure_text());
  std::vector<std::int16_t> samples;
  samples.reserve(resampled.value().size());
  for (const float value : resampled.value()) samples.push_back(to_sample(value));
  return Result::success(std::move(samples));
}

}  // namespace voxwell::cli
