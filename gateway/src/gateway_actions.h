// What each gateway action does, given a request that has passed its field
// checks. E-mail accounts prove themselves with an identity token; institute
// logins with a password, then with the session token that sign-in returned.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "account_store.h"
#include "account_turns.h"
#include "gateway_request.h"
#include "identity_token.h"
#include "login_throttle.h"
#include "reply.h"

namespace voxwell::gateway {

struct GatewaySettings {
  // Eleven features with 50 attempts each and ten years of daily totals stay
  // under a quarter of this; a record past it is refused rather than stored.
  std::size_t max_progress_bytes = 512u << 10;
  std::int64_t session_lifetime_seconds = 12 * 60 * 60;
  ThrottlePolicy throttle{};
  // How long after it arrives a save may take to land: one still waiting for
  // its turn, or still overtaken by the learner's other devices, gives up then
  // (503). Well inside the page's 12 s time-out, so the page can send it again.
  std::chrono::milliseconds request_deadline{5'000};
};

struct RequestContext {
  std::string bearer_token;  // from the Authorization header, when any
  std::string client_address;
  std::int64_t now = 0;  // seconds since the epoch
  // Taken when the request is handed over, so time spent waiting for a worker counts against its deadline.
  std::chrono::steady_clock::time_point received = std::chrono::steady_clock::now();
};

class GatewayActions {
 public:
  GatewayActions(AccountStore& store, const IdentityTokenVerifier& verifier, GatewaySettings settings);

  // Safe to call from several threads at once.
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
  std::variant<VerifiedIdentity, Reply> caller_identity(const GatewayRequest& request, const RequestContext& context);
  Authenticated email_account(const GatewayRequest& request, const RequestContext& context);
  Reply sync_login(const GatewayRequest& request, const RequestContext& context);
  Reply register_profile(const GatewayRequest& request, const RequestContext& context);

  // Institute logins.
  Reply login_by_uid(const GatewayRequest& request, const RequestContext& context);
  Authenticated institute_session(const GatewayRequest& request, const RequestContext& context);
  Reply change_password(const Caller& caller, const GatewayRequest& request, const RequestContext& context);
  Reply attach_email(const Caller& caller, const GatewayRequest& request, const RequestContext& context);
  // Counts the attempt before the password is checked; a refusal when it must wait.
  std::optional<Reply> begin_password_attempt(const std::vector<ThrottleKey>& keys, std::int64_t now);

  // Either kind.
  Authenticated caller_of(const GatewayRequest& request, const RequestContext& context);
  Reply save_progress(const Caller& caller, const GatewayRequest& request, const RequestContext& context);
  Reply update_profile(const Caller& caller, const GatewayRequest& request);
  Reply submit_support(const Caller& caller, const GatewayRequest& request);
  Reply signed_in_reply(const Account& account, std::string message);

  AccountStore& store_;
  const IdentityTokenVerifier& verifier_;
  GatewaySettings settings_;
  AccountTurns save_turns_;
};

}  // namespace voxwell::gateway
