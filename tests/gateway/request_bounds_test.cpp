// What reaches the gateway from outside is bounded and checked before any
// action runs, and browsers get CORS answers only for the allowed origins.

#include <gtest/gtest.h>

#include "gateway_fixture.h"

namespace voxwell::gateway::testing {
namespace {

using nlohmann::json;

// The body limit is lowered to 64 KiB, so the 70 KiB progress string in the last case is answered
// 413.
TEST(RequestBounds, MalformedOrOversizedRequestsAreRefusedClearly) {
  GatewayOptions options;
  options.server.max_body_bytes = 64 * 1024;
  RunningGateway gateway(options);
  // Each case pairs a raw body with the status and the exact message expected for it.
  const struct {
    const char* name;
    std::string body;
    int status;
    const char* message;
  } cases[] = {
      {"malformed JSON", "{\"action\": ", 400, "Malformed JSON request body."},
      {"not an object", "[1,2]", 400, "The request body must be a JSON object."},
      {"no action", "{}", 400, "Missing action."},
      {"unknown action", R"({"action":"drop_tables"})", 400, "Unknown action."},
      {"name not text", R"({"action":"register_profile","name":7})", 400, "Field name must be text."},
      {"name with a NUL", R"({"action":"register_profile","name":"Mi\u0000ra"})", 400, "Field name must be text."},
      {"name too long", json{{"action", "register_profile"}, {"name", std::string(121, 'a')}}.dump(), 400,
       "Field name is too long (at most 120 characters)."},
      {"phone too long", json{{"action", "register_profile"}, {"phone", std::string(41, '1')}}.dump(), 400,
       "Field phone is too long (at most 40 characters)."},
      {"password too long",
       json{{"action", "login_by_uid"}, {"uid", "AB12"}, {"password", std::string(129, 'p')}}.dump(), 400,
       "Field password is too long (at most 128 characters)."},
      {"login without password", R"({"action":"login_by_uid","uid":"AB12"})", 400,
       "Enter your Login ID (or email) and password."},
      {"progress of the wrong kind", R"({"action":"save_progress","progress":[1]})", 400,
       "Field progress must be a progress record."},
      {"oversized body", json{{"action", "save_progress"}, {"progress", std::string(70 * 1024, 'x')}}.dump(), 413,
       "Request is too large."},
  };
  // post_text sends the body as written, so malformed and non-object bodies reach the gateway
  // unchanged.
  for (const auto& c : cases) {
    const HttpReply reply = gateway.post_text(c.body);
    EXPECT_EQ(reply.status, c.status) << c.name;
    EXPECT_EQ(reply.body.value("message", ""), c.message) << c.name;
    // The default of true makes an answer with no success field fail this check.
    EXPECT_EQ(reply.body.value("success", true), false) << c.name;
  }
  // An accented name of 81 characters is within the 120 limit, so it passes the field checks; the
  // 401 comes from the action, not from a 400 bound.
  const std::string eighty_chars(80, 'e');
  EXPECT_EQ(gateway.post({{"action", "register_profile"}, {"name", "é" + eighty_chars}}).status, 401)
      << "limits count characters, not bytes";
}

TEST(RequestBounds, DeepNestingIsRefusedBeforeAnyFieldIsRead) {
  RunningGateway gateway;
  const std::string token = gateway.register_email_account("mira@example.com");
  // Builds depth levels of '[' closed by as many ']', e.g. nested(2) is "[[]]".
  const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // The cases place this depth at the top level, inside progress, inside progress sent as JSON
  // text, and as opening braces in a field; that last body is not valid JSON, yet the depth
  // message is expected for it.
  const std::string deep = nested(200'000);
  const struct {
    const char* name;
    std::string body;
  } cases[] = {
      {"the whole body", deep},
      {"inside progress", R"({"action":"save_progress","progress":{"features":)" + deep + "}}"},
      {"inside progress sent as text", json{{"action", "save_progress"}, {"progress", "{\"a\":" + deep + "}"}}.dump()},
      {"objects inside a field", R"({"action":"sync_login","name":)" + std::string(100'000, '{') + "}"},
  };
  for (const auto& c : cases) {
    // Signed in, so no case can be refused by the session check instead.
    const HttpReply reply = gateway.post_text(c.body, {{"Authorization", "Bearer " + token}});
    EXPECT_EQ(reply.status, 400) << c.name;
    EXPECT_EQ(reply.body.value("message", ""), "The request is nested too deeply.") << c.name;
  }
  // A real record nests only a few levels and must still be saved.
  const HttpReply fine = gateway.post(
      {{"action", "save_progress"},
       {"progress", {{"features", {{"jam", {{"history", {{{"score", 50}, {"at", "2026-01-01T00:00:00.000Z"}}}}}}}}}}},
      {{"Authorization", "Bearer " + token}});
  EXPECT_EQ(fine.status, 200) << "a real progress record nests well within the bound";
}

TEST(RequestBounds, OnlyJsonBodiesAreAccepted) {
  RunningGateway gateway;
  auto client = gateway.client();
  const std::string body = R"({"action":"login_by_uid","uid":"AB12","password":"guess-1"})";
  // What a page elsewhere may send without asking the browser first.
  for (const char* type : {"text/plain", "application/x-www-form-urlencoded", "multipart/form-data; boundary=x",
                           "application/jsonp", ""}) {
    // Each type, and an empty one, is answered 415 before any login is tried, with an Origin that
    // is not on the allowed list.
    const auto reply = client.Post("/", {{"Origin", "https://evil.example"}}, body, type);
    ASSERT_TRUE(reply) << type;
    EXPECT_EQ(reply->status, 415) << type;
    EXPECT_EQ(json::parse(reply->body).value("message", ""), "Send the request as application/json.") << type;
  }
  // Only POST to the root path is served: another method gets 405, another path 404.
  EXPECT_EQ(client.Get("/")->status, 405);
  EXPECT_EQ(client.Post("/elsewhere", body, "application/json")->status, 404);
  // The media type is compared without regard to case and may carry parameters such as charset.
  for (const char* type : {"application/json", "Application/JSON; charset=utf-8"}) {
    const auto reply = client.Post("/", body, type);
    ASSERT_TRUE(reply) << type;
    // 401 shows the request passed every body check and reached the login action.
    EXPECT_EQ(reply->status, 401) << type << ": reaches the password check";
  }
}

TEST(RequestBounds, CorsOnlyForAllowedOrigins) {
  RunningGateway gateway;
  auto client = gateway.client();
  for (const char* origin :
       {"voxwell://app", "http://127.0.0.1:41234", "http://localhost:8080", "https://app.example.test"}) {
    // An allowed preflight gets 204 and the exact origin echoed back, not a wildcard.
    const auto preflight = client.Options("/", {{"Origin", origin}, {"Access-Control-Request-Method", "POST"}});
    ASSERT_TRUE(preflight) << origin;
    EXPECT_EQ(preflight->status, 204) << origin;
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), origin);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Headers"), "Content-Type, Authorization");
    // This request has no session and fails, yet it must still carry the header so that a browser
    // lets the page read the failure.
    const auto post = client.Post("/", {{"Origin", origin}}, R"({"action":"sync_login"})", "application/json");
    EXPECT_EQ(post->get_header_value("Access-Control-Allow-Origin"), origin) << "failures carry CORS headers too";
  }
  // Look-alikes are refused: a host that only begins with an allowed address, a port beyond 65535,
  // and the literal origin null.
  for (const char* origin :
       {"https://evil.example", "http://127.0.0.1.evil.example", "http://localhost:80800", "null"}) {
    const auto preflight = client.Options("/", {{"Origin", origin}, {"Access-Control-Request-Method", "POST"}});
    ASSERT_TRUE(preflight) << origin;
    // A refused preflight gets 403 and no allow-origin header, and the POST after it gets none
    // either.
    EXPECT_EQ(preflight->status, 403) << origin;
    EXPECT_FALSE(preflight->has_header("Access-Control-Allow-Origin")) << origin;
    const auto post = client.Post("/", {{"Origin", origin}}, R"({"action":"sync_login"})", "application/json");
    EXPECT_FALSE(post->has_header("Access-Control-Allow-Origin")) << origin;
  }
}

}  // namespace
}  // namespace voxwell::gateway::testing
