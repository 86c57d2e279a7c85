// What the gateway's HTTP side accepts before a body is handed on: only JSON
// bodies, so that a page elsewhere cannot send a form or text "simple request"
// (which browsers send without asking first) and have it processed.
#pragma once

#include <string_view>

namespace voxwell::gateway {

// "application/json", in any letter case, with or without parameters such as charset.
bool is_json_media_type(std::string_view content_type);

}  // namespace voxwell::gateway
