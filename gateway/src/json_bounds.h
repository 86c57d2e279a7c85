// Bounds checked on JSON text before it is parsed: the parsed value is copied,
// compared and walked by recursive code, which a few hundred kilobytes of
// brackets would drive past the end of the stack.
#pragma once

#include <cstddef>
#include <string_view>

namespace voxwell::gateway {

// True when no array or object in the text lies deeper than max_depth (the
// outermost value is at depth 1). Brackets inside strings do not count; the
// text need not be valid JSON.
bool json_nesting_within(std::string_view text, std::size_t max_depth);

}  // namespace voxwell::gateway
