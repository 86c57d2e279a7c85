/*
 * Builds the JSON bodies of gateway answers: fixed-shape failure and success replies, the busy
 * reply, and the user, help-desk and stored-progress sections. Every failure body carries both
 * flags, false unless set.
 */
#include "reply.h"

#include "progress_snapshot.h"

namespace voxwell::gateway {

Reply failure_reply(int status, std::string message, FailureFlags flags) {
  return {status,
          {{"success", false},
           {"message", std::move(message)},
           {"account_removed", flags.account_removed},
           {"requires_email_verification", flags.requires_email_verification}}};
}

Reply success_reply(std::string message) { return {200, {{"success", true}, {"message", std::move(message)}}}; }

Reply busy_reply() {
  // Built on failure_reply so the body keeps success, message and both flags, with the retry hint
  // added.
  Reply reply = failure_reply(503, "The account server is busy. Please retry in a moment.");
  reply.body["retry_after_seconds"] = 1;
  return reply;
}

nlohmann::json user_json(const Account& account) {
  // A missing email is sent as an empty string so the field stays text, while login_uid appears
  // only when set.
  nlohmann::json user = {{"email", account.email.value_or("")},
                         {"name", account.name},
                         {"phone", account.phone},
                         {"city", account.city},
                         {"state", account.state}};
  if (account.login_uid) user["login_uid"] = *account.login_uid;
  return user;
}

nlohmann::json access_json(const std::optional<Institute>& institute) {
  // Without an institute the shape stays the same, with an empty name and empty lists.
  if (!institute) {
    return {{"institute", ""},
            {"help_desk", {{"emails", nlohmann::json::array()}, {"phones", nlohmann::json::array()}}}};
  }
  return {{"institute", institute->name},
          {"help_desk", {{"emails", institute->emails}, {"phones", institute->phones}}}};
}

nlohmann::json stored_progress_json(const Account& account) {
  // Empty stored text becomes null and malformed text a discarded value, and both normalise to an
  // empty snapshot, so the reply always has updated_at, features and timeline.
  const nlohmann::json stored =
      account.progress.empty() ? nlohmann::json() : nlohmann::json::parse(account.progress, nullptr, false);
  return progress_snapshot_json(normalize_progress_snapshot(stored));
}

}  // namespace voxwell::gateway
