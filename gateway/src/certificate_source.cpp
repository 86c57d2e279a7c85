/*
 * Fetches the signing-certificate map over HTTP or HTTPS with httplib and caches the parsed keys
 * until the Cache-Control max-age runs out. Both public lookups take one mutex, decide whether to
 * fetch, and call fetch_locked while holding it, so one fetch runs at a time and other callers
 * wait for it. A failed fetch leaves the previous keys and expiry untouched but still records the
 * attempt time. That time spaces the next try: ten seconds apart for ordinary lookups, sixty for
 * unknown-key lookups.
 */
#include "certificate_source.h"

#include <httplib.h>
#include <spdlog/spdlog.h>

namespace voxwell::gateway {
namespace {

// The lifetime used when the answer carries no usable max-age.
constexpr std::int64_t kDefaultMaxAgeSeconds = 300;
constexpr std::int64_t kRetryAfterFailureSeconds = 10;
constexpr std::int64_t kUnknownKeyRefetchSeconds = 60;
constexpr time_t kFetchTimeoutSeconds = 5;

struct SplitUrl {
  std::string origin;  // scheme://host[:port]
  std::string path;
};

std::optional<SplitUrl> split_url(const std::string& url) {
  const auto scheme_end = url.find("://");
  if (scheme_end == std::string::npos) return std::nullopt;
  const std::string scheme = url.substr(0, scheme_end);
  if (scheme != "http" && scheme != "https") return std::nullopt;
  const auto path_start = url.find('/', scheme_end + 3);
  if (path_start == std::string::npos) return SplitUrl{url, "/"};
  return SplitUrl{url.substr(0, path_start), url.substr(path_start)};
}

}  // namespace

CertificateSource::CertificateSource(std::string url) : url_(std::move(url)) {}

std::shared_ptr<const PublicKeys> CertificateSource::keys(std::int64_t now) {
  std::lock_guard lock(mutex_);
  // fresh is evaluated again after a fetch, since fetch_locked may replace keys_ and expires_at_.
  const auto fresh = [&] { return keys_ && now < expires_at_; };
  // Fresh keys skip the fetch. Stale or missing keys are fetched at most once per ten seconds: a
  // failure at t=100 allows the next attempt at t=110.
  if (!fresh() && (!attempted_ || now - last_attempt_ >= kRetryAfterFailureSeconds)) fetch_locked(now);
  return fresh() ? keys_ : nullptr;
}

std::shared_ptr<const PublicKeys> CertificateSource::refresh_for_unknown_key(std::int64_t now) {
  std::lock_guard lock(mutex_);
  // Fetches even while the held keys are fresh, since a new key id can appear before the map
  // expires. Only the sixty-second spacing since the last attempt of either kind limits it.
  if (!attempted_ || now - last_attempt_ >= kUnknownKeyRefetchSeconds) fetch_locked(now);
  // Expired keys are not returned, even when this fetch failed.
  return keys_ && now < expires_at_ ? keys_ : nullptr;
}

void CertificateSource::fetch_locked(std::int64_t now) {
  // Recorded before anything can fail, so failed attempts count toward the spacing too.
  attempted_ = true;
  last_attempt_ = now;
  const auto url = split_url(url_);
  if (!url) {
    spdlog::error("signing certificates: unusable address {}", url_);
    return;
  }
  httplib::Client client(url->origin);
  client.set_connection_timeout(kFetchTimeoutSeconds);
  client.set_read_timeout(kFetchTimeoutSeconds);
  const auto response = client.Get(url->path);
  if (!response || response->status != 200) {
    spdlog::warn("signing certificates: fetch failed ({})",
                 response ? "HTTP " + std::to_string(response->status) : httplib::to_string(response.error()));
    return;
  }
  auto keys = parse_certificate_map(response->body);
  if (!keys) {
    spdlog::warn("signing certificates: answer is not a map of RSA certificates");
    return;
  }
  // Keys and expiry change only after a successful parse. A caller still holding the previous
  // pointer keeps that map.
  keys_ = std::make_shared<const PublicKeys>(std::move(*keys));
  // For example, a fetch at now=1000 with max-age 600 expires at 1600; with no max-age it expires
  // at 1300.
  expires_at_ = now + cache_max_age(response->get_header_value("Cache-Control")).value_or(kDefaultMaxAgeSeconds);
  spdlog::info("signing certificates: {} keys loaded", keys_->size());
}

}  // namespace voxwell::gateway
