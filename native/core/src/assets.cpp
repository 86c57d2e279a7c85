#include "voxwell/core/assets.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace voxwell::core {

std::optional<Asset> find_asset(std::string_view path) {
  const std::span<const Asset> table = asset_table();
  const auto found =
      std::find_if(table.begin(), table.end(), [path](const Asset& asset) { return asset.path == path; });
  if (found == table.end()) return std::nullopt;
  return *found;
}

std::string decompress_asset(const Asset& asset) {
  std::string data(asset.size, '\0');
  std::size_t decoded = data.size();
  const BrotliDecoderResult result = BrotliDecoderDecompress(
      asset.compressed.size(), asset.compressed.data(), &decoded, reinterpret_cast<std::uint8_t*>(data.data()));
  // The table is written by our own build; a bad entry is a broken executable.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != asset.size) {
    throw std::runtime_error("damaged UI file in the executable: " + std::string(asset.path));
  }
  return data;
}

std::string_view media_type_for(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 23> kTypes = {{
      {".html", "text/html; charset=utf-8"},
      {".htm", "text/html; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".ttf", "font/ttf"},
      {".wasm", "application/wasm"},
      {".mp3", "audio/mpeg"},
      {".wav", "audio/wav"},
      {".txt", "text/plain; charset=utf-8"},
      {".data", "application/octet-stream"},
      {".binarypb", "application/octet-stream"},
  }};
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return "application/octet-stream";
  }
  std::string extension(path.substr(dot));
  for (char& ch : extension) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  for (const auto& [known, type] : kTypes) {
    if (known == extension) return type;
  }
  return "application/octet-stream";
}

}  // namespace voxwell::core
