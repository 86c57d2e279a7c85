/*
 * Carries out each gateway action once the request has been parsed. handle sends the three sign-in
 * actions to their own handlers. For the rest it resolves a Caller first, then dispatches;
 * caller_of chooses an institute session or an identity-token check from the action and the uid
 * field. The e-mail path verifies the token, matches it to any claimed address and to the stored
 * account, and refuses removed accounts. Refusals travel back as a Reply inside a variant rather
 * than as exceptions, while a progress save that cannot get its per-account turn throws StoreBusy.
 */
#include "gateway_actions.h"

#include <spdlog/spdlog.h>

#include "progress_merge.h"
#include "progress_snapshot.h"

namespace voxwell::gateway {
namespace {

constexpr const char* kRemovedMessage = "This account was removed by admin. Please contact support to restore access.";
constexpr const char* kVerifyFirst = "Please verify your email before continuing.";

// Each step that can refuse returns a variant of its result or a Reply, so callers can pass the
// Reply straight back.
template <class T>
bool holds_reply(const std::variant<T, Reply>& value) {
  return std::holds_alternative<Reply>(value);
}

// An unverified address proves nothing about who owns it: it may act only on
// the e-mail account its own identity created, never on an institute login
// the address was linked to, nor on an account another identity holds.
bool may_act_on(const VerifiedIdentity& identity, const Account& account) {
  if (identity.email_verified) return true;
  // An unverified identity with uid A may act on an e-mail account holding uid A, but not on one
  // holding another uid, and never on an institute login.
  return !account.is_institute_login() && account.firebase_uid == identity.uid;
}

}  // namespace

GatewayActions::GatewayActions(AccountStore& store, const IdentityTokenVerifier& verifier, GatewaySettings settings)
    : store_(store), verifier_(verifier), settings_(settings) {}

Reply GatewayActions::handle(const GatewayRequest& request, const RequestContext& context) {
  switch (request.action) {
    case Action::sync_login:
      return sync_login(request, context);
    case Action::register_profile:
      return register_profile(request, context);
    case Action::login_by_uid:
      return login_by_uid(request, context);
    // The remaining actions need an authenticated caller first, so one refusal path covers them
    // all.
    default:
      break;
  }
  auto caller = caller_of(request, context);
  if (holds_reply(caller)) return std::get<Reply>(caller);
  const Caller& who = std::get<Caller>(caller);
  switch (request.action) {
    case Action::save_progress:
    case Action::save_progress_by_uid:
      return save_progress(who, request, context);
    case Action::update_profile:
      return update_profile(who, request);
    case Action::submit_support:
      return submit_support(who, request);
    case Action::change_password:
      return change_password(who, request, context);
    case Action::attach_email:
      return attach_email(who, request, context);
    default:
      return failure_reply(400, "Unknown action.");
  }
}

// Requests naming a Login ID belong to an institute login and carry its
// session; the others belong to an e-mail account and carry its identity token.
GatewayActions::Authenticated GatewayActions::caller_of(const GatewayRequest& request, const RequestContext& context) {
  // A non-empty uid sends even save_progress, update_profile or submit_support down the institute
  // path, so the request's uid, not its token, decides how it is authenticated.
  const bool institute = request.action == Action::save_progress_by_uid || request.action == Action::change_password ||
                         request.action == Action::attach_email || !request.uid.empty();
  return institute ? institute_session(request, context) : email_account(request, context);
}

std::variant<VerifiedIdentity, Reply> GatewayActions::verified_identity(const std::string& token,
                                                                        const std::string& claimed_email,
                                                                        std::int64_t now) {
  // An empty token is refused before the verifier is asked.
  if (token.empty()) return failure_reply(401, "Missing identity token. Please sign in again.");
  TokenCheck check = verifier_.verify(token, now);
  if (!check.identity) {
    spdlog::info("identity token refused: {}", check.refusal);
    // Only the refusal "expired" gets its own message; every other reason reads as an invalid
    // token, while the log keeps the exact reason.
    return failure_reply(401, check.refusal == "expired" ? "Token expired. Please sign in again."
                                                         : "Invalid ID token. Please sign in again.");
  }
  VerifiedIdentity& identity = *check.identity;
  if (identity.email.empty()) return failure_reply(401, "This sign-in carries no email address. Please sign in again.");
  // Only password sign-ins must be verified at this point. Other providers pass, and may_act_on
  // still limits them when unverified.
  if (!identity.email_verified && identity.sign_in_provider == "password") {
    return failure_reply(401, kVerifyFirst, {.requires_email_verification = true});
  }
  // With no claimed address the token's address is used as it stands; a different claimed address
  // gets 403.
  if (!claimed_email.empty() && claimed_email != identity.email) {
    return failure_reply(403, "This request does not match the signed-in email address.");
  }
  return std::move(identity);
}

// The token may come in the body, the header or both; a proxy may drop the
// header, but when both arrive they must be one token, or a request could be
// checked under one identity and logged or retried under another.
std::variant<VerifiedIdentity, Reply> GatewayActions::caller_identity(const GatewayRequest& request,
                                                                      const RequestContext& context) {
  if (!request.id_token.empty() && !context.bearer_token.empty() && request.id_token != context.bearer_token) {
    return failure_reply(401, "Invalid ID token. Please sign in again.");
  }
  // The body's token is used; the header is used only when the body has none.
  const std::string& token = request.id_token.empty() ? context.bearer_token : request.id_token;
  return verified_identity(token, request.email, context.now);
}

GatewayActions::Authenticated GatewayActions::email_account(const GatewayRequest& request,
                                                            const RequestContext& context) {
  auto identity = caller_identity(request, context);
  if (holds_reply(identity)) return std::get<Reply>(identity);
  const VerifiedIdentity& who = std::get<VerifiedIdentity>(identity);
  // The account is looked up by the token's address, not the request's, so a caller reaches only
  // the account its token names.
  auto account = store_.find_by_email(who.email);
  if (!account) return failure_reply(404, "No Voxwell account found for this email. Please sign up first.");
  // Checked before removal, so an unverified caller gets the verification message even for a
  // removed account.
  if (!may_act_on(who, *account)) return failure_reply(401, kVerifyFirst, {.requires_email_verification = true});
  if (account->removed) return failure_reply(403, kRemovedMessage, {.account_removed = true});
  // E-mail callers carry no session digest.
  return Caller{std::move(*account), {}};
}

Reply GatewayActions::signed_in_reply(const Account& account, std::string message) {
  Reply reply = success_reply(std::move(message));
  reply.body["user"] = user_json(account);
  reply.body["progress"] = stored_progress_json(account);
  reply.body["access"] =
      access_json(account.institute_id ? store_.find_institute(*account.institute_id) : std::nullopt);
  return reply;
}

Reply GatewayActions::sync_login(const GatewayRequest& request, const RequestContext& context) {
  auto caller = email_account(request, context);
  if (holds_reply(caller)) return std::get<Reply>(caller);
  Account& account = std::get<Caller>(caller).account;
  return signed_in_reply(account, "Access verified.");
}

Reply GatewayActions::register_profile(const GatewayRequest& request, const RequestContext& context) {
  auto identity = caller_identity(request, context);
  if (holds_reply(identity)) return std::get<Reply>(identity);
  const VerifiedIdentity& who = std::get<VerifiedIdentity>(identity);
  const ProfileFields profile{request.name, request.phone, request.city, request.state};
  auto account = store_.find_by_email(who.email);
  if (account && !may_act_on(who, *account)) {
    return failure_reply(401, kVerifyFirst, {.requires_email_verification = true});
  }
  if (account && account->removed) return failure_reply(403, kRemovedMessage, {.account_removed = true});
  if (account) {
    store_.update_profile(account->id, profile);
    // An account with no identity uid takes this token's uid; an existing uid is never replaced
    // here.
    if (account->firebase_uid.empty()) store_.set_firebase_uid(account->id, who.uid);
    // Read again, so the reply shows the profile just written.
    return signed_in_reply(*store_.find_by_id(account->id), "Profile updated.");
  }
  // No account holds this address, so one is created with the token's address and uid.
  return signed_in_reply(store_.create_email_account(who.email, who.uid, profile), "Account created.");
}

Reply GatewayActions::save_progress(const Caller& caller, const GatewayRequest& request,
                                    const RequestContext& context) {
  nlohmann::json merged;
  // Unparsable stored text becomes a discarded JSON value rather than throwing. The merged text is
  // refused when it passes max_progress_bytes, for example 600 KiB against the default 512 KiB
  // (524,288 bytes).
  const auto merge = [&](const std::string& stored_text) {
    const nlohmann::json base =
        stored_text.empty() ? nlohmann::json() : nlohmann::json::parse(stored_text, nullptr, false);
    // merged is written through the capture, so the reply returns the record built by the last
    // call of this merge.
    merged = progress_snapshot_json(merge_progress_snapshots(base, request.progress));
    std::string text = merged.dump();
    return text.size() > settings_.max_progress_bytes ? std::nullopt : std::optional<std::string>(std::move(text));
  };
  // Both the wait for a turn and the store's merge share this single deadline.
  const auto deadline = context.received + settings_.request_deadline;
  const auto turn = save_turns_.take(caller.account.id, deadline);
  // The endpoint catches StoreBusy and answers with its busy reply.
  if (!turn) throw StoreBusy("the learner's other saves held the turn until the request's deadline");
  const auto stored = store_.merge_progress(caller.account.id, merge, deadline);
  // Reached when nothing was stored, which the shown code answers as a record too large.
  if (!stored) return failure_reply(413, "Progress record is too large to store.");
  Reply reply = success_reply("Progress saved.");
  reply.body["progress"] = std::move(merged);
  return reply;
}

Reply GatewayActions::update_profile(const Caller& caller, const GatewayRequest& request) {
  // Only the request's name is passed; phone, city and state go in empty.
  store_.update_profile(caller.account.id, {request.name, {}, {}, {}});
  Reply reply = success_reply("Saved ✓");
  reply.body["user"] = user_json(*store_.find_by_id(caller.account.id));
  return reply;
}

Reply GatewayActions::submit_support(const Caller& caller, const GatewayRequest& request) {
  const Account& account = caller.account;
  // The second value is the Login ID, falling back to the e-mail and then to empty text; the third
  // is the e-mail or empty text.
  store_.add_ticket({account.id, account.login_uid.value_or(account.email.value_or("")), account.email.value_or(""),
                     request.type, request.message, request.app_edition, request.software_version});
  return success_reply("Ticket submitted ✓");
}

}  // namespace voxwell::gateway
