/*
 * Parses and checks a gateway request body before any action runs. The body's nesting is bounded
 * before parsing, and the action name is looked up in a fixed table. Each known text field is
 * checked for type, NUL bytes and length in characters, then shaped into its GatewayRequest member
 * through a table of member pointers. A progress field may be an object or JSON text, with text
 * parsed under the same nesting bound. Each action's required fields are checked last, and any
 * failure becomes a 400 refusal carrying a message for the user.
 */
#include "gateway_request.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "identity_token.h"
#include "json_bounds.h"
#include "password_hash.h"

namespace voxwell::gateway {
namespace {

using nlohmann::json;

// action_name also searches this table in reverse, so each Action must appear here for its name to
// be found.
constexpr std::array<std::pair<std::string_view, Action>, 9> kActions = {{
    {"sync_login", Action::sync_login},
    {"register_profile", Action::register_profile},
    {"login_by_uid", Action::login_by_uid},
    {"save_progress", Action::save_progress},
    {"save_progress_by_uid", Action::save_progress_by_uid},
    {"update_profile", Action::update_profile},
    {"change_password", Action::change_password},
    {"submit_support", Action::submit_support},
    {"attach_email", Action::attach_email},
}};

// The only accepted ticket types, compared after lower-casing.
constexpr std::array<std::string_view, 3> kTicketTypes = {"suggestion", "score", "bug"};
constexpr std::size_t kMinSupportMessage = 5;

enum class Shape { as_is, trimmed, lower_case, login_identifier };

// Each entry gives the JSON key, the GatewayRequest member it fills, its character limit and the
// shaping applied.
struct TextField {
  const char* name;
  std::string GatewayRequest::*member;
  std::size_t max_chars;
  Shape shape;
};

// Keys not in this table are never read into the request, apart from action and progress, which
// are read separately.
const std::array<TextField, 18> kTextFields = {{
    {"uid", &GatewayRequest::uid, 254, Shape::login_identifier},
    {"email", &GatewayRequest::email, 254, Shape::lower_case},
    {"name", &GatewayRequest::name, 120, Shape::trimmed},
    {"city", &GatewayRequest::city, 120, Shape::trimmed},
    {"state", &GatewayRequest::state, 120, Shape::trimmed},
    {"phone", &GatewayRequest::phone, 40, Shape::trimmed},
    {"provider", &GatewayRequest::provider, 64, Shape::trimmed},
    {"firebase_uid", &GatewayRequest::firebase_uid, 128, Shape::trimmed},
    {"password", &GatewayRequest::password, kMaxPasswordLength, Shape::as_is},
    {"old_password", &GatewayRequest::old_password, kMaxPasswordLength, Shape::as_is},
    {"new_password", &GatewayRequest::new_password, kMaxPasswordLength, Shape::as_is},
    {"type", &GatewayRequest::type, 32, Shape::lower_case},
    {"message", &GatewayRequest::message, 2000, Shape::trimmed},
    {"source", &GatewayRequest::source, 40, Shape::trimmed},
    {"id_token", &GatewayRequest::id_token, kMaxIdentityTokenLength, Shape::trimmed},
    {"session_token", &GatewayRequest::session_token, 128, Shape::trimmed},
    {"app_edition", &GatewayRequest::app_edition, 16, Shape::trimmed},
    {"software_version", &GatewayRequest::software_version, 40, Shape::trimmed},
}};

bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Uses isspace, so newlines and other whitespace are stripped too, unlike the space-and-tab trim
// used for addresses.
std::string trim(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Characters, not bytes: the parser has already refused invalid UTF-8.
std::size_t char_count(std::string_view text) {
  // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx); "é" is two bytes but one
  // character.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string shaped(const std::string& raw, Shape shape) {
  switch (shape) {
    case Shape::as_is:
      return raw;
    case Shape::trimmed:
      return trim(raw);
    case Shape::lower_case:
      return lower(trim(raw));
    // Text containing an @ is treated as an e-mail and lower-cased. Otherwise all whitespace is
    // removed and letters are upper-cased, so " ab 12c " becomes "AB12C".
    case Shape::login_identifier: {
      const std::string text = trim(raw);
      if (text.find('@') != std::string::npos) return lower(text);
      std::string login;
      for (char c : text) {
        if (!is_space(c)) login.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
      }
      return login;
    }
  }
  // Reached only for a Shape value outside the named ones.
  return raw;
}

RequestRefusal refuse(std::string message) { return {400, std::move(message)}; }

const RequestRefusal kTooDeep{400, "The request is nested too deeply."};

// Progress may arrive as JSON text; it is read here, under the same bounds as
// the body, so nothing later parses text from outside. Text that is not a
// record reads as an empty snapshot.
std::variant<json, RequestRefusal> progress_field(const json& value) {
  // An object is kept as it is; only text is parsed here.
  if (!value.is_string()) return value;
  const auto& text = value.get_ref<const std::string&>();
  if (!json_nesting_within(text, kMaxJsonNesting)) return kTooDeep;
  json parsed = json::parse(text, nullptr, false);
  // For example, "[1,2]" or malformed text becomes {} rather than a refusal.
  return parsed.is_object() ? std::move(parsed) : json::object();
}

std::optional<RequestRefusal> read_text_fields(const json& body, GatewayRequest& request) {
  for (const TextField& field : kTextFields) {
    const auto it = body.find(field.name);
    // A missing field and a null field both leave the member empty.
    if (it == body.end() || it->is_null()) continue;
    if (!it->is_string()) return refuse(std::string("Field ") + field.name + " must be text.");
    const auto& raw = it->get_ref<const std::string&>();
    // No store keeps a NUL inside text the same way; no field of ours needs one.
    if (raw.find('\0') != std::string::npos) return refuse(std::string("Field ") + field.name + " must be text.");
    // The limit applies to the raw text before shaping, so surrounding spaces count against it.
    if (char_count(raw) > field.max_chars) {
      return refuse(std::string("Field ") + field.name + " is too long (at most " + std::to_string(field.max_chars) +
                    " characters).");
    }
    // Writes through the member pointer into the field the table names.
    request.*field.member = shaped(raw, field.shape);
  }
  return std::nullopt;
}

// Runs on the shaped values, so a uid made only of spaces counts as missing.
std::optional<RequestRefusal> check_required_fields(const GatewayRequest& request) {
  switch (request.action) {
    case Action::login_by_uid:
      if (request.uid.empty() || request.password.empty())
        return refuse("Enter your Login ID (or email) and password.");
      break;
    case Action::save_progress:
    case Action::save_progress_by_uid:
      if (request.action == Action::save_progress_by_uid && request.uid.empty()) return refuse("Missing Login ID.");
      if (request.progress.is_null()) return refuse("Missing progress.");
      break;
    case Action::change_password:
      if (request.uid.empty()) return refuse("Missing Login ID.");
      if (request.old_password.empty()) return refuse("Enter your current password.");
      // Measured in bytes here, unlike the character limits applied while reading fields.
      if (request.new_password.size() < kMinPasswordLength)
        return refuse("New password must be at least 6 characters.");
      break;
    case Action::submit_support:
      if (std::find(kTicketTypes.begin(), kTicketTypes.end(), request.type) == kTicketTypes.end()) {
        return refuse("Unknown ticket type.");
      }
      // Counted in characters after trimming, so "  hi!  " counts 3 and is refused.
      if (char_count(request.message) < kMinSupportMessage)
        return refuse("Please describe the issue (min 5 characters).");
      break;
    case Action::update_profile:
      if (request.name.empty()) return refuse("Please enter a name.");
      break;
    case Action::attach_email:
      if (request.uid.empty()) return refuse("Missing Login ID.");
      if (!looks_like_email(request.email)) return refuse("Enter a valid email address.");
      break;
    // These two need no fields here; their identity token is checked when the action runs.
    case Action::sync_login:
    case Action::register_profile:
      break;
  }
  return std::nullopt;
}

}  // namespace

// A linear scan of the nine entries; "unknown" for a value the table lacks.
std::string_view action_name(Action action) {
  for (const auto& [name, value] : kActions) {
    if (value == action) return name;
  }
  return "unknown";
}

bool looks_like_email(std::string_view text) {
  if (text.empty() || std::any_of(text.begin(), text.end(), is_space)) return false;
  const auto at = text.find('@');
  if (at == 0 || at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos) return false;
  const std::string_view domain = text.substr(at + 1);
  const auto dot = domain.rfind('.');
  return dot != std::string_view::npos && dot > 0 && dot + 1 < domain.size();
}

ParsedRequest parse_gateway_request(std::string_view body) {
  // The bound is checked on the raw text first, so a body that fails it is never handed to the
  // parser.
  if (!json_nesting_within(body, kMaxJsonNesting)) return kTooDeep;
  // Non-throwing parse: a bad body yields a discarded value, which is checked next.
  const json parsed = json::parse(body, nullptr, false);
  if (parsed.is_discarded()) return refuse("Malformed JSON request body.");
  if (!parsed.is_object()) return refuse("The request body must be a JSON object.");
  const auto action = parsed.find("action");
  if (action == parsed.end() || !action->is_string()) return refuse("Missing action.");
  const auto known = std::find_if(kActions.begin(), kActions.end(), [&](const auto& entry) {
    return entry.first == action->get_ref<const std::string&>();
  });
  if (known == kActions.end()) return refuse("Unknown action.");

  GatewayRequest request;
  request.action = known->second;
  // Text fields are read before progress and before the required-field check, so a bad text field
  // is reported first.
  if (auto refusal = read_text_fields(parsed, request)) return *refusal;
  const auto progress = parsed.find("progress");
  if (progress != parsed.end() && !progress->is_null()) {
    if (!progress->is_object() && !progress->is_string()) return refuse("Field progress must be a progress record.");
    auto read = progress_field(*progress);
    if (auto* refusal = std::get_if<RequestRefusal>(&read)) return *refusal;
    request.progress = std::move(std::get<json>(read));
  }
  // Required fields are checked last, after every field has been read and shaped.
  if (auto refusal = check_required_fields(request)) return *refusal;
  return request;
}

}  // namespace voxwell::gateway
