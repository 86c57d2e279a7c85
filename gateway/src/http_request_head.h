// The parts of a parsed request head that the acceptance rules judge, read
// from Beast's parser once the head is in.
#pragma once

#include <boost/beast/http.hpp>
#include <cstdint>
#include <optional>

#include "http_request_rules.h"

namespace voxwell::gateway {

// The views point into the parser's request: use them while it lives.
template <typename Body>
RequestHead request_head(const boost::beast::http::request_parser<Body>& parser) {
  namespace http = boost::beast::http;
  const auto& request = parser.get();
  const auto length = parser.content_length();
  return {request.method_string(),
          request.target(),
          request[http::field::content_type],
          request[http::field::content_encoding],
          request[http::field::transfer_encoding],
          length ? std::optional<std::uint64_t>(*length) : std::nullopt};
}

}  // namespace voxwell::gateway
