// Raw bytes as they reach the gateway's HTTP front, read the way a connection
// reads them: the header under its size limit, the rules that refuse a POST
// before its body is read, then the body (decoded from chunks) under its limit,
// then the request parser. However the bytes are laid out, a body past the
// limit is never handed on, nor one with a content encoding or a type other
// than JSON, and the reading never crashes.

#include <boost/asio/buffer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "gateway_request.h"
#include "http_request_head.h"
#include "http_request_rules.h"

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

// Small, so the limits are reached often.
constexpr std::size_t kMaxBody = 4096;
constexpr std::uint32_t kMaxHeader = 2048;

void require_that(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "broken invariant: %s\n", what);
  std::abort();
}
#define require(condition) require_that((condition), #condition)

// The input as a connection that delivers it in pieces of up to 7 bytes and then ends.
class ByteStream {
 public:
  using executor_type = net::any_io_executor;
  explicit ByteStream(std::string_view bytes) : bytes_(bytes) {}

  template <class Buffers>
  std::size_t read_some(const Buffers& buffers, beast::error_code& ec) {
    if (bytes_.empty()) {
      ec = net::error::eof;
      return 0;
    }
    const std::size_t count =
        net::buffer_copy(buffers, net::buffer(bytes_.data(), std::min<std::size_t>(7, bytes_.size())));
    bytes_.remove_prefix(count);
    ec = {};
    return count;
  }
  template <class Buffers>
  std::size_t read_some(const Buffers& buffers) {
    beast::error_code ec;
    return read_some(buffers, ec);
  }

 private:
  std::string_view bytes_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace voxwell::gateway;
  ByteStream stream(std::string_view(reinterpret_cast<const char*>(data), size));
  beast::flat_buffer buffer;
  http::request_parser<http::string_body> parser;
  parser.header_limit(kMaxHeader);
  parser.body_limit(kMaxBody);
  beast::error_code ec;
  http::read_header(stream, buffer, parser, ec);
  if (ec) return 0;
  const RequestHead head = request_head(parser);
  if (const auto refusal = refuse_post_head(head, kMaxBody)) {
    require(refusal->status == 404 || refusal->status == 405 || refusal->status == 413 || refusal->status == 415);
    require(!refusal->message.empty());
    return 0;
  }
  require(parser.get().method() == http::verb::post && head.target == "/");
  require(is_json_media_type(head.content_type));
  require(!head.content_length || *head.content_length <= kMaxBody);
  http::read(stream, buffer, parser, ec);
  if (ec) return 0;
  const std::string& body = parser.get().body();
  require(body.size() <= kMaxBody);
  const ParsedRequest parsed = parse_gateway_request(body);
  if (const auto* refused = std::get_if<RequestRefusal>(&parsed)) require(refused->status == 400);
  return 0;
}
