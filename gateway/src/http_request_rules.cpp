/*
 * Judges a request head before its body is read, trying in order the target, the method, the
 * content and transfer encodings, the media type and the declared length, so the first failing
 * rule picks the status. It also pulls a bearer token out of an Authorization value. Header values
 * are compared ignoring letter case, after blanks and tabs around them are trimmed.
 */
#include "http_request_rules.h"

#include <cctype>

namespace voxwell::gateway {
namespace {

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Each byte goes through unsigned char before tolower, since a negative char is outside
    // tolower's range.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

bool is_json_media_type(std::string_view content_type) {
  // With no semicolon, substr gets npos as its count and keeps the whole value; "Application/JSON
  // ; charset=utf-8" matches.
  const auto semicolon = content_type.find(';');
  return equals_ignoring_case(trimmed(content_type.substr(0, semicolon)), "application/json");
}

std::optional<HeadRefusal> refuse_post_head(const RequestHead& head, std::size_t max_body_bytes) {
  // The target is checked before the method, so a GET to another path gets 404, not 405.
  if (head.target != "/") return HeadRefusal{404, "Not found. Send requests with POST to /."};
  if (head.method != "POST") return HeadRefusal{405, "Send requests with POST."};
  const std::string_view encoding = trimmed(head.content_encoding);
  if (!encoding.empty() && !equals_ignoring_case(encoding, "identity")) {
    return HeadRefusal{415, "Compressed request bodies are not accepted."};
  }
  const std::string_view transfer = trimmed(head.transfer_encoding);
  if (!transfer.empty() && !equals_ignoring_case(transfer, "chunked")) {
    return HeadRefusal{415, "Compressed request bodies are not accepted."};
  }
  if (!is_json_media_type(head.content_type)) return HeadRefusal{415, "Send the request as application/json."};
  if (head.content_length && *head.content_length > max_body_bytes) return HeadRefusal{413, "Request is too large."};
  return std::nullopt;
}

std::string bearer_token(std::string_view authorization) {
  const std::string_view value = trimmed(authorization);
  constexpr std::string_view kScheme = "bearer ";
  // At least one character must follow "bearer "; "Bearer" alone or "Basic x" gives an empty
  // token.
  if (value.size() <= kScheme.size() || !equals_ignoring_case(value.substr(0, kScheme.size()), kScheme)) return {};
  return std::string(trimmed(value.substr(kScheme.size())));
}

}  // namespace voxwell::gateway
