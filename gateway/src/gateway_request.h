// One gateway request, read from its JSON body and checked field by field
// before any action sees it: every text has a type and a length limit, and
// each action's required fields are present.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace voxwell::gateway {

enum class Action {
  sync_login,
  register_profile,
  login_by_uid,
  save_progress,
  save_progress_by_uid,
  update_profile,
  change_password,
  submit_support,
  attach_email,
};

std::string_view action_name(Action action);

struct GatewayRequest {
  Action action = Action::sync_login;
  // Login ID (upper case, no white space) or, when it holds an at sign, an e-mail address (lower case).
  std::string uid;
  std::string email;  // trimmed, lower case
  std::string name, city, state, phone, provider, firebase_uid;
  std::string password, old_password, new_password;
  std::string type, message, source;
  std::string id_token, session_token;
  std::string app_edition, software_version;
  nlohmann::json progress;  // a record (progress sent as JSON text is read already); null when absent
};

struct RequestRefusal {
  int status = 400;
  std::string message;
};

using ParsedRequest = std::variant<GatewayRequest, RequestRefusal>;

// A progress record nests six deep in its oldest shapes; nothing we read goes
// past this, and the nesting of the body (and of progress sent as JSON text)
// is checked before either is parsed.
inline constexpr std::size_t kMaxJsonNesting = 16;

ParsedRequest parse_gateway_request(std::string_view body);

// One at sign with characters before it, and after it a dot with characters on both sides; no white space.
bool looks_like_email(std::string_view text);

}  // namespace voxwell::gateway
