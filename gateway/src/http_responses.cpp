/*
 * Builds the gateway's HTTP answers. JSON replies are sent with no-store caching, plus a
 * Retry-After header when the body names a retry delay. Failure replies take their body from
 * failure_reply, and preflight answers allow POST with Content-Type and Authorization for 600
 * seconds. Each answer carries the allow-origin header only for an origin the policy allows.
 */
#include "http_responses.h"

#include "reply.h"

namespace voxwell::gateway {
namespace {

namespace http = boost::beast::http;

void allow_origin(HttpResponse& response, std::string_view origin, const CorsPolicy& cors) {
  if (origin.empty() || !cors.allows(std::string(origin))) return;
  response.set(http::field::access_control_allow_origin, origin);
  // Vary: Origin because the answer differs by origin, so a shared cache must not give one
  // origin's answer to another.
  response.set(http::field::vary, "Origin");
}

}  // namespace

HttpResponse json_response(int status, const nlohmann::json& body, unsigned version, bool keep_alive,
                           std::string_view origin, const CorsPolicy& cors) {
  HttpResponse response{static_cast<http::status>(status), version};
  response.set(http::field::content_type, "application/json");
  response.set(http::field::cache_control, "no-store");
  if (body.contains("retry_after_seconds")) {
    response.set(http::field::retry_after, std::to_string(body["retry_after_seconds"].get<long long>()));
  }
  allow_origin(response, origin, cors);
  // The replace handler writes invalid UTF-8 in strings as replacement characters instead of
  // letting dump throw.
  response.body() = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  response.keep_alive(keep_alive);
  response.prepare_payload();
  return response;
}

HttpResponse failure_response(int status, std::string message, unsigned version, bool keep_alive,
                              std::string_view origin, const CorsPolicy& cors) {
  return json_response(status, failure_reply(status, std::move(message)).body, version, keep_alive, origin, cors);
}

HttpResponse preflight_response(unsigned version, bool keep_alive, std::string_view origin, const CorsPolicy& cors) {
  // A refused preflight gets a 403 JSON body, and allow_origin applies the same policy, so that
  // answer carries no allow-origin header.
  if (!cors.allows(std::string(origin))) {
    return failure_response(403, "Origin not allowed.", version, keep_alive, origin, cors);
  }
  HttpResponse response{http::status::no_content, version};
  allow_origin(response, origin, cors);
  response.set(http::field::access_control_allow_methods, "POST, OPTIONS");
  response.set(http::field::access_control_allow_headers, "Content-Type, Authorization");
  response.set(http::field::access_control_max_age, "600");
  response.keep_alive(keep_alive);
  response.prepare_payload();
  return response;
}

}  // namespace voxwell::gateway
