#pragma once
/// Parsing the translation service's replies (no network here).

#include <string>
#include <string_view>
#include <vector>

namespace vandrel
{

/// Reply of translate_a/single with dt=t: the concatenation of reply[0][i][0], skipping null
/// entries. A null reply[0] is a failure unless the input was empty. Throws TranslateError.
std::string parse_single_reply(std::string_view body, bool input_empty);

/// Reply of the fallback translate_a/t: [["translation","detected"]] or ["translation"].
std::string parse_t_reply(std::string_view body);

/// Whether a redirect to location sends to the service's block page: a /sorry/ page of a
/// Google host or of one of own_origins.
bool is_block_redirect(const std::string& location, const std::vector<std::string>& own_origins);

} // namespace vandrel
