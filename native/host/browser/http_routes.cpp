#include "http_routes.h"

#include <httplib.h>

#include <memory>
#include <optional>

#include "bridge_protocol.h"
#include "served_asset.h"

namespace voxwell::host {
namespace {

// A browser keeps up to six connections per host open, and each idle one holds
// a worker until the keep-alive time-out; an analysis holds one for its whole
// run. Enough workers for two tabs' connections and several analyses, and a
// short time-out so idle connections give their workers back soon.
constexpr std::size_t kWorkerThreads = 16;
constexpr time_t kKeepAliveSeconds = 2;
constexpr std::size_t kKeepAliveMaxRequests = 100;
// Recordings arrive as Base64 PCM: tens of MB for long answers.
constexpr std::size_t kMaxRequestBytes = std::size_t{256} << 20;

constexpr const char* kJson = "application/json";
constexpr const char* kPlainText = "text/plain; charset=utf-8";

// A repeated header counts as missing: which copy a proxy would use is unknowable.
std::string single_header(const httplib::Request& request, const char* name) {
  return request.get_header_value_count(name) == 1 ? request.get_header_value(name) : std::string();
}

// The library reads a form upload only through its multipart reader; the
// bridge never sends one, but the bytes must still be taken off the socket.
bool read_all(const httplib::Request& request, const httplib::ContentReader& read,
              const httplib::ContentReceiver& receiver) {
  if (!request.is_multipart_form_data()) return read(receiver);
  return read([](const httplib::MultipartFormData&) { return true; }, receiver);
}

// A refused body is still read (and dropped), so a kept-alive connection does
// not take its bytes for the next request.
void discard_body(const httplib::Request& request, const httplib::ContentReader& read) {
  read_all(request, read, [](const char*, std::size_t) { return true; });
}

std::optional<std::string> read_body(const httplib::Request& request, const httplib::ContentReader& read) {
  std::string body;
  const bool complete = read_all(request, read, [&](const char* data, std::size_t size) {
    body.append(data, size);
    return true;
  });
  if (!complete) return std::nullopt;
  return body;
}

// For a client that accepts Brotli the library compresses every text body at
// the highest quality, which took 200 ms for one 140 kB script: far more than
// sending it as it is over loopback. A body handed over with its length is
// sent untouched.
void set_uncompressed_content(httplib::Response& response, std::string body, const char* media_type) {
  if (body.empty()) {
    response.set_content(body, media_type);
    return;
  }
  auto shared = std::make_shared<const std::string>(std::move(body));
  response.set_content_provider(shared->size(), media_type,
                                [shared](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                  return sink.write(shared->data() + offset, length);
                                });
}

void answer_invoke(const HostSite& site, const httplib::Request& request, httplib::Response& response,
                   const httplib::ContentReader& read) {
  std::optional<Refusal> refusal = site.guard.check_host(single_header(request, "Host"));
  if (!refusal) refusal = site.guard.check_token(single_header(request, kTokenHeader));
  if (refusal) {
    discard_body(request, read);
    response.status = refusal->status;
    response.set_content(failure_reply_body(refusal->text), kJson);
    return;
  }
  const std::optional<std::string> body = read_body(request, read);
  if (!body) {
    // The reader has set 413 (too large) or 400 (cut short).
    if (response.status < 400) response.status = 400;
    response.set_content(failure_reply_body("bad bridge request: the body was too large or cut short"), kJson);
    return;
  }
  InvokeReply reply = site.invoke.answer(*body);
  response.status = reply.status;
  set_uncompressed_content(response, std::move(reply.body), kJson);
}

void answer_get(const HostSite& site, const httplib::Request& request, httplib::Response& response) {
  if (const std::optional<Refusal> refusal = site.guard.check_host(single_header(request, "Host"))) {
    response.status = refusal->status;
    response.set_content(refusal->text, kPlainText);
    return;
  }
  std::optional<ServedFile> file = serve_asset(request.path, site.start_script);
  if (!file) {
    response.status = 404;
    response.set_content("not found", kPlainText);
    return;
  }
  set_uncompressed_content(response, std::move(file->body), file->media_type.c_str());
}

}  // namespace

void configure_connections(httplib::Server& server) {
  server.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
  server.set_tcp_nodelay(true);
  server.set_keep_alive_timeout(kKeepAliveSeconds);
  server.set_keep_alive_max_count(kKeepAliveMaxRequests);
  server.set_payload_max_length(kMaxRequestBytes);
  // Pages, scripts and the launch token change with every build and launch.
  server.set_default_headers({{"Cache-Control", "no-store"}});
  // The library's default puts the exception text in a response header.
  server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
    response.status = 500;
    response.set_content("internal error", kPlainText);
  });
}

void install_routes(httplib::Server& server, const HostSite& site) {
  server.Get(".*", [&site](const httplib::Request& request, httplib::Response& response) {
    answer_get(site, request, response);
  });
  server.Post(kInvokePath, [&site](const httplib::Request& request, httplib::Response& response,
                                   const httplib::ContentReader& read) {
    answer_invoke(site, request, response, read);
  });
}

}  // namespace voxwell::host
