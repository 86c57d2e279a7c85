// The table built from a small folder must give back every file byte for byte,
// under its path from the folder, with the media type of its extension.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "voxwell/core/assets.h"

namespace {

namespace fs = std::filesystem;
using namespace voxwell::core;

const fs::path kRoot = VOXWELL_ASSET_FIXTURE;

std::string read_file(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(AssetTable, HoldsEveryFileByteForByte) {
  std::set<std::string> expected_paths;
  for (const auto& item : fs::recursive_directory_iterator(kRoot)) {
    if (!item.is_regular_file()) continue;
    std::string key = "/";
    key += fs::relative(item.path(), kRoot).generic_string();
    expected_paths.insert(key);
    const auto asset = find_asset(key);
    ASSERT_TRUE(asset.has_value()) << key;
    EXPECT_EQ(decompress_asset(*asset), read_file(item.path())) << key;
  }
  std::set<std::string> table_paths;
  for (const Asset& asset : asset_table()) table_paths.emplace(asset.path);
  EXPECT_EQ(table_paths, expected_paths);
}

TEST(AssetTable, UnknownPathsAreNotFound) {
  for (const char* path : {"/missing.html", "index.html", "/nested", "/nested/", "", "/../index.html"}) {
    EXPECT_FALSE(find_asset(path).has_value()) << path;
  }
}

TEST(MediaTypes, FollowTheExtension) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/index.html", "text/html; charset=utf-8"},
      {"/nested/style.CSS", "text/css; charset=utf-8"},
      {"/app/shell.js", "text/javascript; charset=utf-8"},
      {"/data/bank.json", "application/json"},
      {"/assets/logo.svg", "image/svg+xml"},
      {"/assets/img-01.jpg", "image/jpeg"},
      {"/assets/tile.png", "image/png"},
      {"/fonts/nunito.woff2", "font/woff2"},
      {"/fonts/NotoSansDevanagari-Regular.ttf", "font/ttf"},
      {"/assets/mediapipe/face_mesh_solution_simd_wasm_bin.wasm", "application/wasm"},
      {"/assets/audio/tts/abc.mp3", "audio/mpeg"},
      {"/assets/mediapipe/face_landmarker.task", "application/octet-stream"},
      {"/LICENSE", "application/octet-stream"},
      {"/dir.v2/file", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(media_type_for(path), type) << path;
}

}  // namespace
