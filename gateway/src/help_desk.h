// An institute's help-desk contacts, cleaned by the same rules the dashboard
// applies when it shows them: address-shaped e-mails (lower case) and phone
// numbers of 7 to 40 digits, +, (, ), - and blanks; no duplicates, 20 of each.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace voxwell::gateway {

inline constexpr std::size_t kMaxHelpDeskEntries = 20;

struct HelpDeskContacts {
  std::vector<std::string> emails;
  std::vector<std::string> phones;
  std::vector<std::string> rejected;  // entries that were not kept, for the admin's error message
};

HelpDeskContacts normalize_help_desk_contacts(const std::vector<std::string>& emails,
                                              const std::vector<std::string>& phones);

}  // namespace voxwell::gateway
