/*
 * Cleans an institute's help-desk contacts: each e-mail is trimmed, lowered and kept only if it
 * has an address shape, and each phone is trimmed and kept only if it passes the length and
 * character check. Kept entries stay in input order. An entry that fails its check is recorded in
 * rejected exactly as it was sent, untrimmed.
 */
#include "help_desk.h"

#include <algorithm>
#include <cctype>

#include "gateway_request.h"

namespace voxwell::gateway {
namespace {

std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n\v\f");
  if (first == std::string::npos) return {};
  // The last search cannot miss, since the first one found a non-blank; for "  ab " first is 2 and
  // last is 3, so the length is 2.
  return text.substr(first, text.find_last_not_of(" \t\r\n\v\f") - first + 1);
}

bool is_phone(const std::string& text) {
  return text.size() >= 7 && text.size() <= 40 && std::all_of(text.begin(), text.end(), [](char c) {
           return std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '(' || c == ')' || c == '-' ||
                  c == ' ';
         });
}

void keep(std::vector<std::string>& list, std::string entry) {
  // A duplicate, or any entry after 20 are kept, is dropped silently: it is neither kept nor added
  // to rejected.
  if (list.size() < kMaxHelpDeskEntries && std::find(list.begin(), list.end(), entry) == list.end()) {
    list.push_back(std::move(entry));
  }
}

}  // namespace

HelpDeskContacts normalize_help_desk_contacts(const std::vector<std::string>& emails,
                                              const std::vector<std::string>& phones) {
  HelpDeskContacts contacts;
  for (const std::string& raw : emails) {
    std::string email = trim(raw);
    std::transform(email.begin(), email.end(), email.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (looks_like_email(email)) {
      keep(contacts.emails, std::move(email));
    } else {
      contacts.rejected.push_back(raw);
    }
  }
  for (const std::string& raw : phones) {
    std::string phone = trim(raw);
    if (is_phone(phone)) {
      keep(contacts.phones, std::move(phone));
    } else {
      contacts.rejected.push_back(raw);
    }
  }
  return contacts;
}

}  // namespace voxwell::gateway
