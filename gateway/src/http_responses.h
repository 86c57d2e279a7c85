// The answers the HTTP front writes: JSON bodies with CORS headers for an
// allowed origin, and the answer to a browser's CORS preflight.
#pragma once

#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "cors_policy.h"

namespace voxwell::gateway {

using HttpResponse = boost::beast::http::response<boost::beast::http::string_body>;

// origin: the request's Origin header; echoed back only when the policy allows it.
HttpResponse json_response(int status, const nlohmann::json& body, unsigned version, bool keep_alive,
                           std::string_view origin, const CorsPolicy& cors);
HttpResponse failure_response(int status, std::string message, unsigned version, bool keep_alive,
                              std::string_view origin, const CorsPolicy& cors);
HttpResponse preflight_response(unsigned version, bool keep_alive, std::string_view origin, const CorsPolicy& cors);

}  // namespace voxwell::gateway
