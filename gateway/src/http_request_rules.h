// What the gateway's HTTP side accepts before a request's body is read:
// POST to "/", only JSON bodies (so that a page elsewhere cannot send a form or
// text "simple request", which browsers send without asking first, and have it
// processed), and no compressed bodies, so the size limit always applies to
// what is parsed. Chunked bodies are bounded after decoding by the reader.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace voxwell::gateway {

struct RequestHead {
  std::string_view method;
  std::string_view target;
  std::string_view content_type;
  std::string_view content_encoding;
  std::string_view transfer_encoding;
  std::optional<std::uint64_t> content_length;
};

struct HeadRefusal {
  int status = 400;
  std::string message;
};

// "application/json", in any letter case, with or without parameters such as charset.
bool is_json_media_type(std::string_view content_type);

// Nothing when a POST may go on to have its body read.
std::optional<HeadRefusal> refuse_post_head(const RequestHead& head, std::size_t max_body_bytes);

// The token of an "Authorization: Bearer <token>" header, or empty.
std::string bearer_token(std::string_view authorization);

}  // namespace voxwell::gateway
