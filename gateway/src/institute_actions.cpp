/*
 * Handles institute Login ID sign-in, session checks, password change and e-mail linking for
 * GatewayActions, all through store_. Each password attempt first asks the store, through
 * begin_password_attempt, whether any throttle key still has to wait. sign_in_succeeded is called
 * only after the password matches. A signed-in login gets a fresh session token, and only its
 * digest is stored. institute_session maps that digest back to an account and builds the Caller
 * that change_password and attach_email take.
 */
#include "gateway_actions.h"
#include "password_hash.h"
#include "session_token.h"

namespace voxwell::gateway {
namespace {

constexpr const char* kSessionExpired = "Session expired. Please sign in again.";
constexpr const char* kBadCredentials = "Invalid Login ID, email or password.";

std::string wait_text(std::int64_t seconds) {
  // From 120 seconds on, the wait is shown in whole minutes rounded up: 125 seconds reads "3
  // minutes", and 119 reads "119 seconds".
  if (seconds >= 120) return std::to_string((seconds + 59) / 60) + " minutes";
  return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

}  // namespace

std::optional<Reply> GatewayActions::begin_password_attempt(const std::vector<ThrottleKey>& keys, std::int64_t now) {
  const std::int64_t wait = store_.begin_sign_in_attempt(keys, now);
  // A wait of zero or less lets the attempt go ahead, so nullopt means proceed.
  if (wait <= 0) return std::nullopt;
  Reply reply =
      failure_reply(429, "Too many failed sign-in attempts. Please wait " + wait_text(wait) + " and try again.");
  reply.body["retry_after_seconds"] = wait;
  return reply;
}

Reply GatewayActions::login_by_uid(const GatewayRequest& request, const RequestContext& context) {
  // Any '@' makes the name an e-mail lookup; otherwise it is looked up as a Login ID.
  auto account = request.uid.find('@') != std::string::npos ? store_.find_by_email(request.uid)
                                                            : store_.find_by_login_uid(request.uid);
  // Accounts that are not institute logins are treated as not found, so they get the same 401 as a
  // wrong password.
  if (account && !account->is_institute_login()) account.reset();
  // Failures count against the login however it was named (Login ID or e-mail).
  const std::string login_key = account ? *account->login_uid : request.uid;
  const auto keys = sign_in_throttle_keys(settings_.throttle, login_key, context.client_address);
  if (auto refusal = begin_password_attempt(keys, context.now)) return *refusal;

  // With no account or no stored hash, the password is still checked against a decoy and the
  // result forced false, so unknown logins also go through a password check and get the same
  // message.
  const bool password_ok = account && account->password_hash
                               ? verify_password(*account->password_hash, request.password)
                               : (verify_against_decoy(request.password), false);
  if (!password_ok) return failure_reply(401, kBadCredentials);
  // Throttle credit is restored before the removed-account check, so a correct password for a
  // removed account does not stay counted as a failure.
  store_.sign_in_succeeded(keys);
  if (account->removed) {
    return failure_reply(403, "This account was removed by admin. Please contact your institute.",
                         {.account_removed = true});
  }
  const std::string token = new_session_token();
  // Only the token's digest goes to the store; the plain token reaches the client once, in this
  // reply.
  store_.add_session(session_token_digest(token), account->id, context.now + settings_.session_lifetime_seconds,
                     context.now);
  Reply reply = signed_in_reply(*account, "Login successful.");
  reply.body["session_token"] = token;
  return reply;
}

GatewayActions::Authenticated GatewayActions::institute_session(const GatewayRequest& request,
                                                                const RequestContext& context) {
  // As with identity tokens: the body's copy and the header's must be one session.
  if (!request.session_token.empty() && !context.bearer_token.empty() &&
      request.session_token != context.bearer_token) {
    return failure_reply(401, kSessionExpired);
  }
  // The body's token wins when both are present, which by now means the two are equal.
  const std::string& token = request.session_token.empty() ? context.bearer_token : request.session_token;
  if (token.empty() || request.uid.empty()) return failure_reply(401, kSessionExpired);
  const std::string digest = session_token_digest(token);
  const auto account_id = store_.session_account(digest, context.now);
  if (!account_id) return failure_reply(401, kSessionExpired);
  auto account = store_.find_by_id(*account_id);
  if (!account || !account->is_institute_login()) return failure_reply(401, kSessionExpired);
  // The uid sent must be this account's Login ID or its linked e-mail; otherwise the session is
  // treated as expired.
  const bool names_this_login =
      request.uid == *account->login_uid || (account->email && request.uid == *account->email);
  if (!names_this_login) return failure_reply(401, kSessionExpired);
  if (account->removed) {
    return failure_reply(403, "This account was removed by admin. Please contact your institute.",
                         {.account_removed = true});
  }
  return Caller{std::move(*account), digest};
}

Reply GatewayActions::change_password(const Caller& caller, const GatewayRequest& request,
                                      const RequestContext& context) {
  // Password change uses the sign-in throttle keyed on the caller's Login ID, so guessing the old
  // password here is limited like guessing at sign-in.
  const auto keys = sign_in_throttle_keys(settings_.throttle, *caller.account.login_uid, context.client_address);
  if (auto refusal = begin_password_attempt(keys, context.now)) return *refusal;
  if (!caller.account.password_hash || !verify_password(*caller.account.password_hash, request.old_password)) {
    return failure_reply(403, "Current password is incorrect.");
  }
  store_.sign_in_succeeded(keys);
  // The new hash is stored before the other sessions end; the caller's own session, named by its
  // digest, is kept.
  store_.set_password_hash(caller.account.id, hash_password(request.new_password));
  // Other devices signed in with the old password must sign in again.
  store_.end_sessions_except(caller.account.id, caller.session_digest);
  return success_reply("Password updated ✓");
}

Reply GatewayActions::attach_email(const Caller& caller, const GatewayRequest& request, const RequestContext& context) {
  // The header carries the institute session here; the address is proven by the body's token alone.
  if (request.id_token.empty()) return failure_reply(401, "Missing identity token for the email to link.");
  auto identity = verified_identity(request.id_token, request.email, context.now);
  if (std::holds_alternative<Reply>(identity)) return std::get<Reply>(identity);
  if (!std::get<VerifiedIdentity>(identity).email_verified) {
    return failure_reply(401, "Email not verified yet.", {.requires_email_verification = true});
  }
  // link_email returning false is reported as the address being linked to another account.
  if (!store_.link_email(caller.account.id, request.email)) {
    return failure_reply(409, "This email is already linked to another account.");
  }
  // The account is reloaded so that the reply shows the newly linked e-mail.
  const Account account = *store_.find_by_id(caller.account.id);
  Reply reply = success_reply("Email linked.");
  reply.body["user"] = user_json(account);
  reply.body["access"] =
      access_json(account.institute_id ? store_.find_institute(*account.institute_id) : std::nullopt);
  return reply;
}

}  // namespace voxwell::gateway
