// `voxwell-gateway admin --db FILE COMMAND …`: institutes, logins, removals
// and support tickets. Passwords are read from standard input, never from the
// command line (where other users could see them).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace voxwell::gateway {

// args: everything after "admin". Returns the process exit code.
int run_admin(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace voxwell::gateway
