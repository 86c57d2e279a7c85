// The records every gateway answer is built from.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "account_store.h"

namespace voxwell::gateway {

struct Reply {
  int status = 200;
  nlohmann::json body;
};

struct FailureFlags {
  bool account_removed = false;
  bool requires_email_verification = false;
};

Reply failure_reply(int status, std::string message, FailureFlags flags = {});
Reply success_reply(std::string message);
// 503 with retry_after_seconds: the request could not be taken in time (the
// workers' queue is full, or a save kept being overtaken) and may be sent again.
Reply busy_reply();

// The learner profile the UI reads: email, name, phone, city, state and, for
// institute logins, login_uid.
nlohmann::json user_json(const Account& account);
// The help-desk contacts of the learner's institute (empty lists without one).
nlohmann::json access_json(const std::optional<Institute>& institute);
// The stored ProgressSnapshot, normalised (an empty snapshot when none is stored).
nlohmann::json stored_progress_json(const Account& account);

}  // namespace voxwell::gateway
