/*
 * Turns one request body into one reply. Parse refusals are logged and returned as they are.
 * Exceptions derived from std::exception that escape handle become a busy reply for StoreBusy and
 * a generic 500 for the rest. Each handled request is logged with its action, client address,
 * status and message.
 */
#include "gateway_endpoint.h"

#include <spdlog/spdlog.h>

#include "storage_error.h"

namespace voxwell::gateway {

Reply handle_gateway_body(GatewayActions& actions, std::string_view body, const RequestContext& context) {
  const ParsedRequest parsed = parse_gateway_request(body);
  if (const auto* refusal = std::get_if<RequestRefusal>(&parsed)) {
    spdlog::info("request from {} refused: {} {}", context.client_address, refusal->status, refusal->message);
    return failure_reply(refusal->status, refusal->message);
  }
  const GatewayRequest& request = std::get<GatewayRequest>(parsed);
  Reply reply;
  try {
    reply = actions.handle(request, context);
  } catch (const StoreBusy& busy) {
    spdlog::warn("{} from {} gave up: {}", action_name(request.action), context.client_address, busy.what());
    reply = busy_reply();
  } catch (const std::exception& error) {
    // The exception text goes only to the log; the caller gets a fixed message.
    spdlog::error("{} from {} failed: {}", action_name(request.action), context.client_address, error.what());
    reply = failure_reply(500, "The account server could not complete the request. Please retry.");
  }
  // value("message", "") logs empty text when the reply has no message.
  spdlog::info("{} from {}: {} {}", action_name(request.action), context.client_address, reply.status,
               reply.body.value("message", ""));
  return reply;
}

}  // namespace voxwell::gateway
