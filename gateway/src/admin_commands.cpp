#include "admin_commands.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <istream>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "account_store.h"
#include "gateway_request.h"
#include "help_desk.h"
#include "password_hash.h"
#include "store_factory.h"

namespace voxwell::gateway {
namespace {

constexpr const char* kAdminUsage =
    "usage: voxwell-gateway admin --db FILE COMMAND\n"
    "commands:\n"
    "  create-institute NAME [--email E...] [--phone P...]\n"
    "  add-login --institute NAME LOGINID [--name N] [--email E] [--password-stdin]   (password on stdin)\n"
    "  import-logins --institute NAME FILE.csv      (rows: LoginID,password[,name,email])\n"
    "  reset-password LOGINID [--password-stdin]    (password on stdin)\n"
    "  remove-account LOGINID|EMAIL\n"
    "  list-tickets\n";

constexpr std::size_t kMaxLoginIdLength = 64;
constexpr std::size_t kMaxNameLength = 120;

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Arguments {
  std::vector<std::string> positional;
  std::map<std::string, std::vector<std::string>> options;
  bool password_stdin = false;
};

// Options may repeat, and --email/--phone take every value up to the next option.
Arguments split_arguments(const std::vector<std::string>& args, std::size_t from) {
  Arguments parsed;
  for (std::size_t i = from; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--password-stdin") {
      parsed.password_stdin = true;
    } else if (arg == "--email" || arg == "--phone" || arg == "--institute" || arg == "--name") {
      const bool many = arg == "--email" || arg == "--phone";
      std::size_t taken = 0;
      while (i + 1 < args.size() && !args[i + 1].starts_with("--") && (many || taken == 0)) {
        parsed.options[arg].push_back(args[++i]);
        ++taken;
      }
      if (taken == 0) throw UsageError(arg + " needs a value");
    } else if (arg.starts_with("--")) {
      throw UsageError("unknown option " + arg);
    } else {
      parsed.positional.push_back(arg);
    }
  }
  return parsed;
}

std::string single_option(const Arguments& args, const std::string& name, bool required) {
  const auto it = args.options.find(name);
  if (it == args.options.end()) {
    if (required) throw UsageError(name + " is required");
    return {};
  }
  if (it->second.size() != 1) throw UsageError(name + " takes one value");
  return it->second.front();
}

std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Login IDs are compared upper-cased without white space, as the sign-in form sends them.
std::string login_id(const std::string& raw) {
  std::string id;
  for (char c : raw) {
    if (!std::isspace(static_cast<unsigned char>(c)))
      id.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  const bool valid = !id.empty() && id.size() <= kMaxLoginIdLength && std::all_of(id.begin(), id.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
  });
  if (!valid) throw UsageError("invalid Login ID \"" + raw + "\" (letters, digits, - _ . only, at most 64)");
  return id;
}

void check_password(const std::string& password) {
  if (password.size() < kMinPasswordLength || password.size() > kMaxPasswordLength) {
    throw UsageError("the password must be 6 to 128 characters");
  }
}

std::string read_password(std::istream& in) {
  std::string line;
  if (!std::getline(in, line)) throw UsageError("no password on standard input");
  if (!line.empty() && line.back() == '\r') line.pop_back();
  check_password(line);
  return line;
}

std::optional<std::string> optional_email(const std::string& raw) {
  if (raw.empty()) return std::nullopt;
  const std::string email = lower(trim(raw));
  if (!looks_like_email(email)) throw UsageError("invalid email address \"" + raw + "\"");
  return email;
}

std::string checked_name(const std::string& raw) {
  const std::string name = trim(raw);
  if (name.size() > kMaxNameLength) throw UsageError("names are at most 120 characters");
  return name;
}

Institute institute_named(AccountStore& store, const std::string& name) {
  auto institute = store.find_institute(name);
  if (!institute) throw UsageError("no institute named \"" + name + "\"");
  return *institute;
}

// One CSV row; fields may be quoted, with "" for a quote inside.
std::vector<std::string> csv_fields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back().push_back('"');
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back().push_back(c);
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c != '\r') {
      fields.back().push_back(c);
    }
  }
  return fields;
}

int create_institute(AccountStore& store, const Arguments& args, std::ostream& out) {
  if (args.positional.size() != 1) throw UsageError("create-institute needs one NAME");
  const std::string name = checked_name(args.positional.front());
  if (name.empty()) throw UsageError("the institute needs a name");
  const auto list = [&](const char* option) {
    const auto it = args.options.find(option);
    return it == args.options.end() ? std::vector<std::string>{} : it->second;
  };
  const HelpDeskContacts contacts = normalize_help_desk_contacts(list("--email"), list("--phone"));
  if (!contacts.rejected.empty())
    throw UsageError("not a usable e-mail address or phone number: " + contacts.rejected.front());
  if (!store.create_institute({0, name, contacts.emails, contacts.phones})) {
    throw UsageError("an institute named \"" + name + "\" exists already");
  }
  out << "created institute " << name << "\n";
  return 0;
}

int add_login(AccountStore& store, const Arguments& args, std::istream& in, std::ostream& out) {
  if (args.positional.size() != 1) throw UsageError("add-login needs one LOGINID");
  const Institute institute = institute_named(store, single_option(args, "--institute", true));
  const std::string id = login_id(args.positional.front());
  const std::string name = checked_name(single_option(args, "--name", false));
  const auto email = optional_email(single_option(args, "--email", false));
  const std::string password = read_password(in);
  if (!store.add_login(institute.id, id, hash_password(password), name, email)) {
    throw UsageError("Login ID " + id + " or its email is already in use");
  }
  out << "added login " << id << " to " << institute.name << "\n";
  return 0;
}

int import_logins(AccountStore& store, const Arguments& args, std::ostream& out, std::ostream& err) {
  if (args.positional.size() != 1) throw UsageError("import-logins needs one FILE.csv");
  const Institute institute = institute_named(store, single_option(args, "--institute", true));
  std::ifstream file(args.positional.front());
  if (!file) throw UsageError("cannot read " + args.positional.front());
  std::string line;
  std::size_t line_number = 0, added = 0, failed = 0;
  while (std::getline(file, line)) {
    ++line_number;
    if (trim(line).empty()) continue;
    const auto fields = csv_fields(line);
    if (line_number == 1 && lower(trim(fields.front())) == "loginid") continue;
    try {
      if (fields.size() < 2 || fields.size() > 4) throw UsageError("expected LoginID,password[,name,email]");
      const std::string id = login_id(fields[0]);
      check_password(fields[1]);
      const std::string name = fields.size() > 2 ? checked_name(fields[2]) : std::string();
      const auto email = fields.size() > 3 ? optional_email(fields[3]) : std::nullopt;
      if (!store.add_login(institute.id, id, hash_password(fields[1]), name, email)) {
        throw UsageError("Login ID " + id + " or its email is already in use");
      }
      ++added;
    } catch (const UsageError& error) {
      err << "line " << line_number << ": " << error.what() << "\n";
      ++failed;
    }
  }
  out << "imported " << added << " logins into " << institute.name << ", " << failed << " refused\n";
  return failed == 0 ? 0 : 1;
}

int reset_password(AccountStore& store, const Arguments& args, std::istream& in, std::ostream& out) {
  if (args.positional.size() != 1) throw UsageError("reset-password needs one LOGINID");
  const std::string id = login_id(args.positional.front());
  const auto account = store.find_by_login_uid(id);
  if (!account) throw UsageError("no login " + id);
  store.set_password_hash(account->id, hash_password(read_password(in)));
  store.end_sessions_except(account->id, "");
  out << "password of " << id << " reset\n";
  return 0;
}

int remove_account(AccountStore& store, const Arguments& args, std::ostream& out) {
  if (args.positional.size() != 1) throw UsageError("remove-account needs one LOGINID or EMAIL");
  const std::string& raw = args.positional.front();
  const std::string key = raw.find('@') != std::string::npos ? lower(trim(raw)) : login_id(raw);
  if (!store.remove_account(key)) throw UsageError("no account " + key);
  out << "removed " << key << "\n";
  return 0;
}

int list_tickets(AccountStore& store, std::ostream& out) {
  for (const Ticket& ticket : store.tickets()) {
    out << nlohmann::json{{"id", ticket.id},     {"login", ticket.login_key}, {"email", ticket.contact_email},
                          {"type", ticket.type}, {"message", ticket.message}, {"created_at", ticket.created_at}}
               .dump()
        << "\n";
  }
  return 0;
}

}  // namespace

int run_admin(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  try {
    if (args.empty() || args.front() == "--help") {
      out << kAdminUsage;
      return args.empty() ? 2 : 0;
    }
    if (args.size() < 3 || args[0] != "--db") throw UsageError("admin needs --db FILE and a command");
    const auto opened = open_account_store(args[1]);
    AccountStore& store = *opened;
    const std::string& command = args[2];
    const Arguments rest = split_arguments(args, 3);
    if (command == "create-institute") return create_institute(store, rest, out);
    if (command == "add-login") return add_login(store, rest, in, out);
    if (command == "import-logins") return import_logins(store, rest, out, err);
    if (command == "reset-password") return reset_password(store, rest, in, out);
    if (command == "remove-account") return remove_account(store, rest, out);
    if (command == "list-tickets") return list_tickets(store, out);
    throw UsageError("unknown command " + command);
  } catch (const UsageError& error) {
    err << "voxwell-gateway admin: " << error.what() << "\n" << kAdminUsage;
    return 2;
  } catch (const std::exception& error) {
    err << "voxwell-gateway admin: " << error.what() << "\n";
    return 1;
  }
}

}  // namespace voxwell::gateway
