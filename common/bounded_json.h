#pragma once
/// JSON parsing with a bound on nesting, so that a reply within its size cap cannot make a
/// parse tree many times its size.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

namespace vandrel
{

/// Deeper than any real reply of the services, far below what would cost memory.
constexpr std::size_t kMaxJsonDepth = 256;

/// The document, or a discarded value when text is not JSON or nests deeper than max_depth.
nlohmann::json parse_json_bounded(std::string_view text, std::size_t max_depth = kMaxJsonDepth);

} // namespace vandrel
