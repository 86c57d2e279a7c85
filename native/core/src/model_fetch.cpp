#include "model_fetch.h"

#include <httplib.h>

#include <charconv>
#include <fstream>

namespace voxwell::core {
namespace {

namespace fs = std::filesystem;

// Long enough for a slow line, short enough that an unplugged cable is noticed.
constexpr time_t kConnectSeconds = 15;
constexpr time_t kReadSeconds = 30;
constexpr int kHttpOk = 200;
constexpr int kHttpPartialContent = 206;
constexpr int kHttpRangeNotSatisfiable = 416;

struct Address {
  std::string origin;  // scheme://host[:port], what the client connects to
  std::string path;
};

std::optional<Address> split_url(const std::string& url) {
  const auto scheme_end = url.find("://");
  if (scheme_end == std::string::npos) return std::nullopt;
  const std::string scheme = url.substr(0, scheme_end);
  if (scheme != "http" && scheme != "https") return std::nullopt;
  const auto path_start = url.find('/', scheme_end + 3);
  Address address{url.substr(0, path_start), path_start == std::string::npos ? "/" : url.substr(path_start)};
  if (address.origin.size() == scheme_end + 3) return std::nullopt;
  return address;
}

std::optional<std::uint64_t> number_in(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "bytes FIRST-LAST/TOTAL": where the server resumed, and the whole size.
struct ResumedRange {
  std::uint64_t first = 0;
  std::optional<std::uint64_t> total;
};

std::optional<ResumedRange> resumed_range(const std::string& header) {
  constexpr std::string_view kUnit = "bytes ";
  if (header.rfind(kUnit, 0) != 0) return std::nullopt;
  const std::string_view range = std::string_view(header).substr(kUnit.size());
  const auto dash = range.find('-');
  const auto slash = range.find('/');
  if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash) return std::nullopt;
  const auto first = number_in(range.substr(0, dash));
  if (!first) return std::nullopt;
  return ResumedRange{*first, number_in(range.substr(slash + 1))};
}

std::uint64_t bytes_on_disk(const fs::path& file) {
  std::error_code error;
  const auto size = fs::file_size(file, error);
  return error ? 0 : size;
}

FetchResult connection_failure(httplib::Error error, const Address& address) {
  const std::string reason = httplib::to_string(error);
  switch (error) {
    case httplib::Error::Connection:
    case httplib::Error::ConnectionTimeout:
      return {FetchEnd::offline, "cannot connect to " + address.origin + " (" + reason + ")"};
    case httplib::Error::Read:
    case httplib::Error::Write:
      return {FetchEnd::interrupted, "the connection to " + address.origin + " broke off (" + reason + ")"};
    default:
      return {FetchEnd::server, address.origin + ": " + reason};
  }
}

// The state of one transfer, shared by the response and content callbacks.
class Transfer {
 public:
  Transfer(const fs::path& partial, const FetchProgress& progress, const std::atomic<bool>& cancel)
      : partial_(partial), progress_(progress), cancel_(cancel), kept_(bytes_on_disk(partial)), received_(kept_) {}

  std::uint64_t kept() const { return kept_; }

  bool on_response(const httplib::Response& response) {
    std::ios::openmode mode = std::ios::binary;
    if (response.status == kHttpPartialContent && kept_ > 0) {
      const auto range = resumed_range(response.get_header_value("Content-Range"));
      if (!range || range->first != kept_) return stop(FetchEnd::server, "the server resumed at the wrong place");
      total_ = range->total;
      mode |= std::ios::app;
    } else if (response.status == kHttpOk) {
      received_ = 0;
      if (response.has_header("Content-Length")) total_ = number_in(response.get_header_value("Content-Length"));
      mode |= std::ios::trunc;
    } else if (response.status == kHttpRangeNotSatisfiable && kept_ > 0) {
      // Nothing lies past what we hold: the partial file is the whole file.
      return stop(FetchEnd::complete, "");
    } else {
      return stop(FetchEnd::server, "the server answered HTTP " + std::to_string(response.status));
    }
    out_.open(partial_, mode);
    if (!out_) return stop(FetchEnd::disk, "cannot write " + partial_.string());
    progress_(received_, total_);
    return true;
  }

  bool on_content(const char* data, std::size_t size) {
    if (cancel_.load()) return stop(FetchEnd::cancelled, "");
    out_.write(data, static_cast<std::streamsize>(size));
    if (!out_) return stop(FetchEnd::disk, "cannot write " + partial_.string());
    received_ += size;
    progress_(received_, total_);
    return true;
  }

  FetchResult finish(const httplib::Result& result, const Address& address) {
    const bool wrote = out_.is_open();
    if (wrote) out_.close();
    if (stopped_) return *stopped_;
    if (wrote && out_.fail()) return {FetchEnd::disk, "cannot write " + partial_.string()};
    if (cancel_.load()) return {FetchEnd::cancelled, ""};
    if (!result) return connection_failure(result.error(), address);
    if (total_ && received_ < *total_) {
      return {FetchEnd::interrupted, "the server sent " + std::to_string(received_) + " of " +
                                         std::to_string(*total_) + " bytes"};
    }
    return {FetchEnd::complete, ""};
  }

 private:
  bool stop(FetchEnd end, std::string detail) {
    stopped_ = FetchResult{end, std::move(detail)};
    return false;
  }

  const fs::path& partial_;
  const FetchProgress& progress_;
  const std::atomic<bool>& cancel_;
  const std::uint64_t kept_;
  std::uint64_t received_;
  std::optional<std::uint64_t> total_;
  std::ofstream out_;
  std::optional<FetchResult> stopped_;
};

}  // namespace

FetchResult fetch_model(const std::string& url, const fs::path& partial, const FetchProgress& progress,
                        const std::atomic<bool>& cancel) {
  const std::optional<Address> address = split_url(url);
  if (!address) return {FetchEnd::server, "not an http or https address: " + url};
  httplib::Client client(address->origin);
  if (!client.is_valid()) return {FetchEnd::server, "cannot use the address " + url};
  client.set_follow_location(true);
  client.set_keep_alive(false);
  client.set_connection_timeout(kConnectSeconds);
  client.set_read_timeout(kReadSeconds);

  Transfer transfer(partial, progress, cancel);
  // Byte offsets must be offsets into the file itself, never into a compressed copy.
  httplib::Headers headers{{"Accept-Encoding", "identity"}};
  if (transfer.kept() > 0) headers.emplace("Range", "bytes=" + std::to_string(transfer.kept()) + "-");
  const httplib::Result result = client.Get(
      address->path, headers, [&](const httplib::Response& response) { return transfer.on_response(response); },
      [&](const char* data, std::size_t size) { return transfer.on_content(data, size); });
  return transfer.finish(result, *address);
}

}  // namespace voxwell::core
