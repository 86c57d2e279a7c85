/*
 * Parses the serving gateway's command line into ServeOptions, or returns a message naming the
 * first problem found. Every option except the emulator switch takes the next argument as its
 * value. Values are checked as they are read, and the three required options are checked once the
 * loop ends.
 */
#include "server_options.h"

#include <charconv>

#include "client_address.h"

namespace voxwell::gateway {

const char* const kServeUsage =
    "usage: voxwell-gateway --db FILE --listen HOST:PORT --firebase-project ID [--firebase-emulator]\n"
    "                       [--firebase-certs-url URL] [--allow-origin ORIGIN]... [--tls-cert FILE --tls-key FILE]\n"
    "                       [--trusted-proxy ADDRESS]... [--max-connections-per-address N] [--workers N]\n"
    "       voxwell-gateway admin --db FILE COMMAND ... (voxwell-gateway admin --help)\n";

namespace {

// Splits at the last colon so an IPv6 host keeps its colons, and square brackets around the host
// are stripped: "[::1]:8080" gives host ::1 and port 8080. An empty host is refused, and the port
// must be all digits within 0..65535.
bool parse_listen(const std::string& text, ServerSettings& server) {
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::string host = text.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  int port = -1;
  const char* first = text.data() + colon + 1;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, port);
  if (error != std::errc() || end != last || first == last || port < 0 || port > 65535) return false;
  server.host = host;
  server.port = port;
  return true;
}

// Zero, signs, spaces and trailing text are refused: "8" passes, while "8x" and "0" fail.
bool parse_count(const std::string& text, std::size_t& count) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  return error == std::errc() && end == text.data() + text.size() && count > 0;
}

}  // namespace

std::variant<ServeOptions, std::string> parse_serve_options(const std::vector<std::string>& args) {
  ServeOptions options;
  bool listen_given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // value() advances i past the argument it returns, so the loop's own ++i then lands on the
    // next option; at the end of the list it returns null without advancing.
    const auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    if (arg == "--firebase-emulator") {
      options.identity.emulator = true;
      continue;
    }
    const bool takes_value = arg == "--db" || arg == "--listen" || arg == "--firebase-project" ||
                             arg == "--firebase-certs-url" || arg == "--allow-origin" || arg == "--tls-cert" ||
                             arg == "--tls-key" || arg == "--trusted-proxy" || arg == "--max-connections-per-address" ||
                             arg == "--workers";
    // Options are matched exactly, and an unknown one stops parsing.
    if (!takes_value) return "unknown option " + arg;
    const std::string* given = value();
    // An empty value is refused the same as a missing one.
    if (given == nullptr || given->empty()) return arg + " needs a value";
    if (arg == "--db") {
      options.db_path = *given;
    } else if (arg == "--listen") {
      if (!parse_listen(*given, options.server)) return "--listen needs HOST:PORT, got " + *given;
      listen_given = true;
    } else if (arg == "--firebase-project") {
      options.identity.project_id = *given;
    } else if (arg == "--firebase-certs-url") {
      options.certs_url = *given;
    } else if (arg == "--allow-origin") {
      options.server.extra_origins.push_back(*given);
    } else if (arg == "--trusted-proxy") {
      // The address must canonicalise to a non-empty form, but it is stored as given.
      if (canonical_ip(*given).empty()) return "--trusted-proxy needs an IP address, got " + *given;
      options.server.trusted_proxies.push_back(*given);
    } else if (arg == "--max-connections-per-address") {
      if (!parse_count(*given, options.server.max_connections_per_address)) return arg + " needs a positive number";
    } else if (arg == "--workers") {
      if (!parse_count(*given, options.server.worker_threads)) return arg + " needs a positive number";
    } else if (arg == "--tls-cert") {
      options.server.tls_cert_file = *given;
    } else {
      options.server.tls_key_file = *given;
    }
  }
  // A repeated option overwrites its earlier value, except --allow-origin and --trusted-proxy,
  // which accumulate.
  if (options.db_path.empty()) return "--db is required";
  if (!listen_given) return "--listen is required";
  if (options.identity.project_id.empty()) return "--firebase-project is required";
  return options;
}

}  // namespace voxwell::gateway
