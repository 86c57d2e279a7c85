// The gateway's one endpoint, apart from any transport: a JSON request body in,
// a reply out. Every request is logged with its action, caller address and
// outcome, never with passwords or tokens.
#pragma once

#include <string_view>

#include "gateway_actions.h"
#include "reply.h"

namespace voxwell::gateway {

// The body is bounded in size by the transport; its nesting and fields are checked here.
Reply handle_gateway_body(GatewayActions& actions, std::string_view body, const RequestContext& context);

}  // namespace voxwell::gateway
