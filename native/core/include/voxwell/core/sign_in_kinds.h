#pragma once

// Which kinds of sign-in a runtime configuration enables. An identity service
// brings e-mail accounts; an account gateway brings institute logins; with
// neither, learners keep profiles on this computer, served by the gateway's
// own code inside the program.

#include <nlohmann/json.hpp>
#include <string>

namespace voxwell::core {

struct SignInKinds {
  bool email = false;
  bool institute = false;

  bool device_profiles() const { return !email && !institute; }
};

// `config` in the file's form (auth_api_url, firebase). The identity service
// counts as configured only with every web setting the page needs to start it.
SignInKinds sign_in_kinds(const nlohmann::json& config);

// "e-mail sign-in and institute sign-in", "institute sign-in",
// "profiles on this device", ...: for the start-up log line.
std::string describe_sign_in_kinds(const SignInKinds& kinds);

}  // namespace voxwell::core
