// Times as the UI writes them: ISO 8601 UTC text with milliseconds, read with
// the same leniency as the web view's date parser for the ISO forms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace voxwell::gateway {

// Milliseconds since the epoch of an ISO 8601 date or date-time ("2026-01-02",
// "2026-01-02T03:04", "…:05.678Z", "…+05:30", extended years "+012345-…").
// A date-time without an offset counts as UTC.
std::optional<std::int64_t> parse_iso_millis(std::string_view text);

// "YYYY-MM-DDTHH:MM:SS.sssZ" (six-digit signed years outside 0..9999), or
// nothing when the time lies outside the representable range.
std::optional<std::string> format_iso_millis(double millis);

std::int64_t now_millis();

}  // namespace voxwell::gateway
