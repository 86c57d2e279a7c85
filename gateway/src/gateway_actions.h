// What each gateway action does, given a request that has passed its field
// checks. E-mail accounts prove themselves with an identity token; institute
// logins with a password, then with the session token that sign-in returned.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "account_store.h"
#include "gateway_request.h"
#include "identity_token.h"
#include "login_throttle.h"
#include "reply.h"

namespace voxwell::gateway {

struct GatewaySettings {
  // A stored snapshot may grow past one request's size through merging, but not without bound.
  std::size_t max_progress_bytes = 8u << 20;
  std::int64_t session_lifetime_seconds = 12 * 60 * 60;
  ThrottlePolicy login_id_policy{};
  ThrottlePolicy address_policy{10, 1, 30, 15 * 60, 15 * 60};
};

struct RequestContext {
  std::string bearer_token;  // from the Authorization header, when any
  std::string client_address;
  std::int64_t now = 0;  // seconds since the epoch
};

class GatewayActions {
 public:
  GatewayActions(AccountStore& store, const IdentityTokenVerifier& verifier, GatewaySettings settings);

  Reply handle(const GatewayRequest& request, const RequestContext& context);

 private:
  struct Caller {
    Account account;
    std::string session_digest;  // institute logins only
  };
  using Authenticated = std::variant<Caller, Reply>;

  // E-mail accounts.
  std::variant<VerifiedIdentity, Reply> verified_identity(const std::string& token, const std::string& claimed_email,
                                                          std::int64_t now);
  Authenticated email_account(const GatewayRequest& request, const RequestContext& context);
  Reply sync_login(const GatewayRequest& request, const RequestContext& context);
  Reply register_profile(const GatewayRequest& request, const RequestContext& context);

  // Institute logins.
  Reply login_by_uid(const GatewayRequest& request, const RequestContext& context);
  Authenticated institute_session(const GatewayRequest& request, const RequestContext& context);
  Reply change_password(const Caller& caller, const GatewayRequest& request, const RequestContext& context);
  Reply attach_email(const Caller& caller, const GatewayRequest& request, const RequestContext& context);
  std::optional<Reply> throttled(const std::string& login_key, const std::string& address, std::int64_t now);

  // Either kind.
  Authenticated caller_of(const GatewayRequest& request, const RequestContext& context);
  Reply save_progress(const Caller& caller, const GatewayRequest& request);
  Reply update_profile(const Caller& caller, const GatewayRequest& request);
  Reply submit_support(const Caller& caller, const GatewayRequest& request);
  Reply signed_in_reply(const Account& account, std::string message);

  AccountStore& store_;
  const IdentityTokenVerifier& verifier_;
  GatewaySettings settings_;
  LoginThrottle login_ids_;
  LoginThrottle addresses_;
};

}  // namespace voxwell::gateway
