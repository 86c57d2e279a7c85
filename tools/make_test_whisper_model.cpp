// Writes a whisper.cpp model file (ggml format, as read by whisper.cpp 1.9.1) whose
// transcript is a fixed text, whatever audio it is given. Tests use tiny ones in place of the
// real model, which is far too large to ship and cannot be fetched on build machines;
// benchmarks use ones of the English base model's exact shape and tensor types (`--shape
// base.en`, `--type f16` or `--type q5_1`), which cost the recogniser what the real model costs.
//
// How the weights spell out the text:
//   * Every convolution, attention and projection weight is zero, so the encoder output is
//     zero for any audio and each decoder position sees nothing but its own input token.
//     Zero weights cost the same arithmetic as real ones: every product is still computed.
//   * Each token on the transcript's path owns one "slot" (dimension) of the model's state:
//     its embedding row is kSlotStrength in that slot and zero elsewhere.
//   * The first decoder block's MLP maps slot i onto slot i + 1, and the output projection
//     reuses the token embedding, so the next token on the path outscores every other token
//     by tens of nats (probability 1 in float).
//   * Keying the path on the previous token instead of on positions keeps it intact when the
//     caller adds an initial prompt or carried context: the prompt always ends the same way.
//   * The tiny shape has exactly two text layers: whisper.cpp takes it for a first-release
//     distilled model and forces timestamps off, so the path is
//     <|notimestamps|> -> piece 1 -> ... -> piece N -> <|endoftext|>.
//   * The base shape has the real six, so timestamps stay on and the path is what speech
//     filling a 30-second window gives: <|startoftranscript|> -> <|0.00|> -> piece 1 -> ...
//     -> piece N -> <|29.00|> -> <|endoftext|>. A single closing timestamp makes whisper.cpp
//     move on by the whole window, so every window decodes the same N + 3 steps.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Fixed by the English-only vocabulary layout the loader assumes.
constexpr int32_t kVocabularySize = 51864;
constexpr int32_t kEndOfTextToken = 50256;
constexpr int32_t kStartOfTranscriptToken = 50257;
constexpr int32_t kNoTimestampsToken = 50362;
constexpr int32_t kFirstTimestampToken = 50363;  // <|0.00|>; one token per 20 ms after it
constexpr int32_t kClosingTimestamp = 1450;        // <|29.00|>

// Fixed by whisper.cpp's audio front end: 30 s windows of 3000 mel frames, halved by conv2.
constexpr int32_t kAudioContext = 1500;
constexpr int32_t kMelBins = 80;
constexpr int32_t kFftBins = 201;
constexpr int32_t kSampleRate = 16000;
constexpr int32_t kTextContext = 448;

constexpr uint32_t kGgmlMagic = 0x67676d6c;
// ggml's file types, and the quantisation version whisper.cpp's quantiser stores with them.
constexpr int32_t kFileTypeF16 = 1;
constexpr int32_t kFileTypeQ5_1 = 9;
constexpr int32_t kQuantisationVersion = 2;
constexpr int32_t kQuantisationVersionFactor = 1000;

constexpr float kSlotStrength = 10.0f;
constexpr float kTransitionGain = 10.0f;

// The model's size. Every weight matrix is state wide; the MLPs are four times wider.
struct Shape {
    int32_t state;
    int32_t heads;
    int32_t audio_layers;
    int32_t text_layers;

    int32_t mlp_width() const { return 4 * state; }
    // Two text layers make whisper.cpp switch timestamps off; any other count keeps them.
    bool timestamps() const { return text_layers != 2; }
};

constexpr Shape kTinyShape{32, 1, 1, 2};
constexpr Shape kBaseEnglishShape{512, 8, 6, 6};  // ggml-base.en

// suppress_blank looks up " " with map::at() on the first step, so the vocabulary needs it.
constexpr std::string_view kBlankToken = " ";

constexpr std::string_view kDefaultText = " The quick brown fox jumps over the lazy dog.";
constexpr std::string_view kInvalidUtf8Text = "\xff";
// About what half a minute of an interview answer gives: a hundred words, one token each.
constexpr std::string_view kWindowText =
    " I grew up in a small town near the coast, where my parents ran a bakery that opened"
    " before sunrise every morning. Helping them taught me to plan my time, to talk with"
    " customers of every age, and to stay calm when the ovens failed on a busy festival day."
    " At college I studied computer science, and in my final year I led a team of four that"
    " built an app for the town library. We met every week, shared the work fairly, and"
    " finished two weeks early. Now I want a role where I can keep learning.";

// How matrices are stored: as in the released half-precision model, or as in its 5-bit
// quantised form (whisper.cpp's quantiser turns every 2-D weight into Q5_1, the token
// embedding included, and leaves the convolutions in f16).
enum class WeightType { f16, q5_1 };

// The per-tensor types of the ggml file format.
enum class TensorType : int32_t { f32 = 0, f16 = 1, q5_1 = 7 };

struct Options {
    std::string output_path;
    std::string text;
    Shape shape = kTinyShape;
    WeightType weights = WeightType::f16;
};

// ---------------------------------------------------------------------------------------------
// Command line

constexpr std::string_view kUsage =
    "usage: make_test_whisper_model OUTPUT.bin [--text \"TEXT\"] [--invalid-utf8]\n"
    "                               [--shape tiny|base.en] [--type f16|q5_1]\n"
    "  --shape base.en   the English base model's dimensions, with a text of about 100 tokens\n"
    "                    per 30-second window unless --text gives another\n"
    "  --type q5_1       store the matrices as the 5-bit quantised model does";

[[noreturn]] void fail_usage(const std::string & problem) {
    throw std::invalid_argument(problem + "\n" + std::string(kUsage));
}

bool has_visible_character(const std::string & text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c != ' '; });
}

Options parse_options(int argc, char ** argv) {
    Options options;
    std::optional<std::string> given_text;
    bool invalid_utf8 = false;
    const auto value_of = [&](int & i, std::string_view name) {
        if (i + 1 == argc) {
            fail_usage(std::string(name) + " needs a value");
        }
        return std::string_view(argv[++i]);
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--text") {
            given_text = value_of(i, argument);
        } else if (argument == "--invalid-utf8") {
            invalid_utf8 = true;
        } else if (argument == "--shape") {
            const std::string_view shape = value_of(i, argument);
            if (shape == "tiny") {
                options.shape = kTinyShape;
            } else if (shape == "base.en") {
                options.shape = kBaseEnglishShape;
            } else {
                fail_usage("unknown shape: " + std::string(shape));
            }
        } else if (argument == "--type") {
            const std::string_view type = value_of(i, argument);
            if (type == "f16") {
                options.weights = WeightType::f16;
            } else if (type == "q5_1") {
                options.weights = WeightType::q5_1;
            } else {
                fail_usage("unknown type: " + std::string(type));
            }
        } else if (argument.starts_with("--") || !options.output_path.empty()) {
            fail_usage("unexpected argument: " + std::string(argument));
        } else {
            options.output_path = argument;
        }
    }
    if (options.output_path.empty()) {
        fail_usage("missing OUTPUT.bin");
    }
    if (given_text && invalid_utf8) {
        fail_usage("--text and --invalid-utf8 cannot be combined");
    }
    const std::string_view default_text = options.shape.timestamps() ? kWindowText : kDefaultText;
    options.text = given_text.value_or(std::string(invalid_utf8 ? kInvalidUtf8Text : default_text));
    // An all-blank text would have to start with " " or <|endoftext|>, both banned on the first step.
    if (!has_visible_character(options.text)) {
        fail_usage("--text must contain a character other than a space");
    }
    return options;
}

// ---------------------------------------------------------------------------------------------
// Transcript pieces

// Whisper-style words: leading spaces belong to the word; trailing spaces join the last word.
std::vector<std::string> split_into_words(const std::string & text) {
    std::vector<std::string> words;
    std::string current;
    bool current_has_visible = false;
    for (const char c : text) {
        if (c == ' ' && current_has_visible) {
            words.push_back(current);
            current.clear();
            current_has_visible = false;
        }
        current += c;
        current_has_visible = current_has_visible || c != ' ';
    }
    if (current_has_visible) {
        words.push_back(current);
    } else {
        words.back() += current;
    }
    return words;
}

// The decoding path, one token per step; step i owns slot i. The pieces are vocabulary ids
// 1..N (id 0 is the blank token); the tokens around them depend on whether the model keeps
// timestamps (see the top of the file).
class TranscriptPath {
public:
    TranscriptPath(const std::vector<std::string> & words, const Shape & shape) {
        const int32_t framing = shape.timestamps() ? 4 : 2;
        // Long texts get several words per token so that every step still owns a slot.
        const size_t piece_count = std::min<size_t>(words.size(), static_cast<size_t>(shape.state - framing));
        pieces_.resize(piece_count);
        for (size_t w = 0; w < words.size(); ++w) {
            pieces_[w * piece_count / words.size()] += words[w];
        }
        if (shape.timestamps()) {
            tokens_ = {kStartOfTranscriptToken, kFirstTimestampToken};
        } else {
            tokens_ = {kNoTimestampsToken};
        }
        for (size_t piece = 0; piece < piece_count; ++piece) {
            tokens_.push_back(static_cast<int32_t>(piece + 1));
        }
        if (shape.timestamps()) {
            tokens_.push_back(kFirstTimestampToken + kClosingTimestamp);
        }
        tokens_.push_back(kEndOfTextToken);
    }

    const std::vector<std::string> & pieces() const { return pieces_; }
    int steps() const { return static_cast<int>(tokens_.size()); }
    int32_t token_at(int step) const { return tokens_[static_cast<size_t>(step)]; }

private:
    std::vector<std::string> pieces_;
    std::vector<int32_t> tokens_;
};

// ---------------------------------------------------------------------------------------------
// Weights

std::vector<float> filled(size_t count, float value) {
    return std::vector<float>(count, value);
}

std::vector<float> token_embedding(const TranscriptPath & path, const Shape & shape) {
    std::vector<float> rows(static_cast<size_t>(kVocabularySize) * shape.state, 0.0f);
    for (int step = 0; step < path.steps(); ++step) {
        rows[static_cast<size_t>(path.token_at(step)) * shape.state + step] = kSlotStrength;
    }
    return rows;
}

// Hidden unit i copies slot i; the output projection writes it into slot i + 1.
std::vector<float> transition_expand(const Shape & shape) {
    std::vector<float> weights(static_cast<size_t>(shape.mlp_width()) * shape.state, 0.0f);
    for (int slot = 0; slot + 1 < shape.state; ++slot) {
        weights[static_cast<size_t>(slot) * shape.state + slot] = 1.0f;
    }
    return weights;
}

std::vector<float> transition_project(const Shape & shape) {
    std::vector<float> weights(static_cast<size_t>(shape.state) * shape.mlp_width(), 0.0f);
    for (int slot = 0; slot + 1 < shape.state; ++slot) {
        weights[static_cast<size_t>(slot + 1) * shape.mlp_width() + slot] = kTransitionGain;
    }
    return weights;
}

double hz_to_slaney_mel(double hz) {
    constexpr double linear_step = 200.0 / 3.0;
    constexpr double log_start_hz = 1000.0;
    const double log_step = std::log(6.4) / 27.0;
    if (hz < log_start_hz) {
        return hz / linear_step;
    }
    return log_start_hz / linear_step + std::log(hz / log_start_hz) / log_step;
}

double slaney_mel_to_hz(double mel) {
    constexpr double linear_step = 200.0 / 3.0;
    constexpr double log_start_hz = 1000.0;
    const double log_start_mel = log_start_hz / linear_step;
    const double log_step = std::log(6.4) / 27.0;
    if (mel < log_start_mel) {
        return mel * linear_step;
    }
    return log_start_hz * std::exp(log_step * (mel - log_start_mel));
}

// The area-normalised Slaney filterbank Whisper uses, so the mel front end behaves as usual.
std::vector<float> mel_filters() {
    const double top_mel = hz_to_slaney_mel(kSampleRate / 2.0);
    std::vector<double> edges_hz(kMelBins + 2);
    for (int i = 0; i < kMelBins + 2; ++i) {
        edges_hz[i] = slaney_mel_to_hz(top_mel * i / (kMelBins + 1));
    }
    std::vector<float> filters(static_cast<size_t>(kMelBins) * kFftBins, 0.0f);
    for (int band = 0; band < kMelBins; ++band) {
        const double low = edges_hz[band];
        const double centre = edges_hz[band + 1];
        const double high = edges_hz[band + 2];
        const double area_norm = 2.0 / (high - low);
        for (int bin = 0; bin < kFftBins; ++bin) {
            const double hz = bin * (kSampleRate / 2.0) / (kFftBins - 1);
            const double rising = (hz - low) / (centre - low);
            const double falling = (high - hz) / (high - centre);
            filters[static_cast<size_t>(band) * kFftBins + bin] =
                static_cast<float>(std::max(0.0, std::min(rising, falling)) * area_norm);
        }
    }
    return filters;
}

// ---------------------------------------------------------------------------------------------
// File format

// IEEE half precision, round to nearest even; values too small for a normal half become zero.
uint16_t to_half(float value) {
    const auto bits = std::bit_cast<uint32_t>(value);
    const auto sign = static_cast<uint16_t>((bits >> 16) & 0x8000u);
    const int exponent = static_cast<int>((bits >> 23) & 0xffu) - 127 + 15;
    const uint32_t mantissa = bits & 0x7fffffu;
    if (exponent <= 0) {
        return sign;
    }
    if (exponent >= 31) {
        throw std::domain_error("weight out of half-precision range");
    }
    uint32_t half = (static_cast<uint32_t>(exponent) << 10) | (mantissa >> 13);
    const uint32_t dropped = mantissa & 0x1fffu;
    if (dropped > 0x1000u || (dropped == 0x1000u && (half & 1u))) {
        ++half;
    }
    return static_cast<uint16_t>(sign | half);
}

// Little-endian writer for the ggml container that whisper.cpp's loader reads field by field.
class ModelFile {
public:
    explicit ModelFile(const std::string & path) : out_(path, std::ios::binary | std::ios::trunc) {
        if (!out_) {
            throw std::runtime_error("cannot open " + path + " for writing");
        }
    }

    void u16(uint16_t value) { little_endian(value, 2); }
    void u32(uint32_t value) { little_endian(value, 4); }
    void i32(int32_t value) { u32(static_cast<uint32_t>(value)); }
    void f32(float value) { u32(std::bit_cast<uint32_t>(value)); }

    void bytes(std::string_view data) { out_.write(data.data(), static_cast<std::streamsize>(data.size())); }

    void close() {
        out_.close();
        if (!out_) {
            throw std::runtime_error("writing the model file failed");
        }
    }

private:
    void little_endian(uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            out_.put(static_cast<char>((value >> (8 * i)) & 0xffu));
        }
    }

    std::ofstream out_;
};

// ggml's Q5_1 block: 32 weights as 5-bit steps of d above the minimum m (both f16), the low
// four bits packed two to a byte, the fifth bits gathered in one 32-bit word.
constexpr size_t kQ5_1BlockWeights = 32;

void append_q5_1_block(std::string & out, const float * x) {
    const auto [low, high] = std::minmax_element(x, x + kQ5_1BlockWeights);
    const float minimum = *low;
    const float step = (*high - minimum) / 31.0f;
    const float inverse = step != 0.0f ? 1.0f / step : 0.0f;
    uint32_t fifth_bits = 0;
    std::array<uint8_t, kQ5_1BlockWeights / 2> low_bits{};
    for (size_t j = 0; j < kQ5_1BlockWeights / 2; ++j) {
        const auto first = static_cast<uint8_t>((x[j] - minimum) * inverse + 0.5f);
        const auto second = static_cast<uint8_t>((x[j + kQ5_1BlockWeights / 2] - minimum) * inverse + 0.5f);
        low_bits[j] = static_cast<uint8_t>((first & 0x0f) | ((second & 0x0f) << 4));
        fifth_bits |= static_cast<uint32_t>((first & 0x10) >> 4) << j;
        fifth_bits |= static_cast<uint32_t>((second & 0x10) >> 4) << (j + kQ5_1BlockWeights / 2);
    }
    for (const uint16_t half : {to_half(step), to_half(minimum)}) {
        out.push_back(static_cast<char>(half & 0xffu));
        out.push_back(static_cast<char>(half >> 8));
    }
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((fifth_bits >> (8 * i)) & 0xffu));
    }
    out.append(reinterpret_cast<const char *>(low_bits.data()), low_bits.size());
}

class ModelWriter {
public:
    ModelWriter(const std::string & path, const Shape & shape, WeightType weights)
        : file_(path), shape_(shape), weights_(weights) {}

    void write(const TranscriptPath & path) {
        write_hyperparameters();
        write_mel_filters();
        write_vocabulary(path);
        write_encoder();
        write_decoder(path);
        file_.close();
    }

private:
    int32_t state() const { return shape_.state; }

    void write_hyperparameters() {
        const int32_t file_type = weights_ == WeightType::q5_1
                                      ? kFileTypeQ5_1 + kQuantisationVersion * kQuantisationVersionFactor
                                      : kFileTypeF16;
        file_.u32(kGgmlMagic);
        for (const int32_t value : {kVocabularySize, kAudioContext, state(), shape_.heads, shape_.audio_layers,
                                    kTextContext, state(), shape_.heads, shape_.text_layers, kMelBins, file_type}) {
            file_.i32(value);
        }
    }

    void write_mel_filters() {
        file_.i32(kMelBins);
        file_.i32(kFftBins);
        for (const float weight : mel_filters()) {
            file_.f32(weight);
        }
    }

    // Only ids 0..N are stored; the loader names the rest itself, special tokens included.
    void write_vocabulary(const TranscriptPath & path) {
        file_.i32(static_cast<int32_t>(path.pieces().size()) + 1);
        file_.u32(static_cast<uint32_t>(kBlankToken.size()));
        file_.bytes(kBlankToken);
        for (const std::string & piece : path.pieces()) {
            file_.u32(static_cast<uint32_t>(piece.size()));
            file_.bytes(piece);
        }
    }

    // shape lists ggml's ne[], fastest-varying dimension first.
    void write_tensor(const std::string & name, const std::vector<int32_t> & shape, const std::vector<float> & values,
                      TensorType type) {
        file_.i32(static_cast<int32_t>(shape.size()));
        file_.i32(static_cast<int32_t>(name.size()));
        file_.i32(static_cast<int32_t>(type));
        for (const int32_t extent : shape) {
            file_.i32(extent);
        }
        file_.bytes(name);
        std::string data;
        if (type == TensorType::q5_1) {
            if (values.size() % kQ5_1BlockWeights != 0) {
                throw std::logic_error(name + " does not divide into Q5_1 blocks");
            }
            data.reserve(values.size() / kQ5_1BlockWeights * 24);
            for (size_t block = 0; block < values.size(); block += kQ5_1BlockWeights) {
                append_q5_1_block(data, values.data() + block);
            }
        } else {
            const size_t width = type == TensorType::f16 ? 2 : 4;
            data.reserve(values.size() * width);
            for (const float value : values) {
                const uint32_t bits = type == TensorType::f16 ? to_half(value) : std::bit_cast<uint32_t>(value);
                for (size_t i = 0; i < width; ++i) {
                    data.push_back(static_cast<char>((bits >> (8 * i)) & 0xffu));
                }
            }
        }
        file_.bytes(data);
    }

    // Biases, norms and positional tables stay f32; weight matrices follow the file type.
    void write_vector(const std::string & name, int32_t size, float value) {
        write_tensor(name, {size}, filled(static_cast<size_t>(size), value), TensorType::f32);
    }

    void write_matrix(const std::string & name, int32_t inputs, int32_t outputs, const std::vector<float> & values) {
        write_tensor(name, {inputs, outputs}, values,
                     weights_ == WeightType::q5_1 ? TensorType::q5_1 : TensorType::f16);
    }

    void write_zero_matrix(const std::string & name, int32_t inputs, int32_t outputs) {
        write_matrix(name, inputs, outputs, filled(static_cast<size_t>(inputs) * outputs, 0.0f));
    }

    void write_layer_norm(const std::string & name) {
        write_vector(name + ".weight", state(), 1.0f);
        write_vector(name + ".bias", state(), 0.0f);
    }

    // Zero output projection and bias: the block adds nothing to the residual stream.
    void write_silent_attention(const std::string & block, const std::string & kind) {
        write_layer_norm(block + kind + "_ln");
        write_zero_matrix(block + kind + ".query.weight", state(), state());
        write_vector(block + kind + ".query.bias", state(), 0.0f);
        write_zero_matrix(block + kind + ".key.weight", state(), state());
        write_zero_matrix(block + kind + ".value.weight", state(), state());
        write_vector(block + kind + ".value.bias", state(), 0.0f);
        write_zero_matrix(block + kind + ".out.weight", state(), state());
        write_vector(block + kind + ".out.bias", state(), 0.0f);
    }

    void write_mlp(const std::string & block, bool advances_path) {
        const size_t matrix_size = static_cast<size_t>(state()) * shape_.mlp_width();
        write_layer_norm(block + "mlp_ln");
        write_matrix(block + "mlp.0.weight", state(), shape_.mlp_width(),
                     advances_path ? transition_expand(shape_) : filled(matrix_size, 0.0f));
        write_vector(block + "mlp.0.bias", shape_.mlp_width(), 0.0f);
        write_matrix(block + "mlp.2.weight", shape_.mlp_width(), state(),
                     advances_path ? transition_project(shape_) : filled(matrix_size, 0.0f));
        write_vector(block + "mlp.2.bias", state(), 0.0f);
    }

    // The convolutions are 3-D, so they stay f16 in the quantised file too.
    void write_encoder() {
        write_tensor("encoder.positional_embedding", {state(), kAudioContext},
                     filled(static_cast<size_t>(state()) * kAudioContext, 0.0f), TensorType::f32);
        write_tensor("encoder.conv1.weight", {3, kMelBins, state()},
                     filled(static_cast<size_t>(3) * kMelBins * state(), 0.0f), TensorType::f16);
        write_tensor("encoder.conv1.bias", {1, state()}, filled(static_cast<size_t>(state()), 0.0f), TensorType::f32);
        write_tensor("encoder.conv2.weight", {3, state(), state()},
                     filled(static_cast<size_t>(3) * state() * state(), 0.0f), TensorType::f16);
        write_tensor("encoder.conv2.bias", {1, state()}, filled(static_cast<size_t>(state()), 0.0f), TensorType::f32);
        write_layer_norm("encoder.ln_post");
        for (int layer = 0; layer < shape_.audio_layers; ++layer) {
            const std::string block = "encoder.blocks." + std::to_string(layer) + ".";
            write_silent_attention(block, "attn");
            write_mlp(block, false);
        }
    }

    void write_decoder(const TranscriptPath & path) {
        write_tensor("decoder.positional_embedding", {state(), kTextContext},
                     filled(static_cast<size_t>(state()) * kTextContext, 0.0f), TensorType::f32);
        write_matrix("decoder.token_embedding.weight", state(), kVocabularySize, token_embedding(path, shape_));
        write_layer_norm("decoder.ln");
        for (int layer = 0; layer < shape_.text_layers; ++layer) {
            const std::string block = "decoder.blocks." + std::to_string(layer) + ".";
            write_silent_attention(block, "attn");
            write_silent_attention(block, "cross_attn");
            write_mlp(block, layer == 0);
        }
    }

    ModelFile file_;
    Shape shape_;
    WeightType weights_;
};

}  // namespace

int main(int argc, char ** argv) {
    try {
        const Options options = parse_options(argc, argv);
        ModelWriter(options.output_path, options.shape, options.weights)
            .write(TranscriptPath(split_into_words(options.text), options.shape));
    } catch (const std::invalid_argument & error) {
        std::cerr << error.what() << '\n';
        return 2;
    } catch (const std::exception & error) {
        std::cerr << "make_test_whisper_model: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
