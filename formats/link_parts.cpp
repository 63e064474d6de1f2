/*
 * Splits the video site's links into a lower-case host, a path and a query, and reads single query
 * parameters. Path, query and parameter values are views into the caller's string, which must
 * outlive them.
 */
#include "formats/link_parts.h"

#include <algorithm>
#include <cctype>

namespace vandrel
{

std::string ascii_lower(std::string_view s)
{
    std::string out(s);
    // The cast to unsigned char keeps bytes above 0x7F from becoming negative; in the default C
    // locale only A to Z change.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::optional<std::string_view> query_param(std::string_view query, std::string_view name)
{
    while (!query.empty())
    {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const std::size_t eq = pair.find('=');
        // Pairs without '=' are skipped and the first match wins: "a=1&b=2" with name b gives "2".
        // Values are not percent-decoded.
        if (eq != std::string_view::npos && pair.substr(0, eq) == name)
            return pair.substr(eq + 1);
        if (amp == std::string_view::npos)
            break;
        query.remove_prefix(amp + 1);
    }
    return std::nullopt;
}

std::optional<LinkParts> split_link(std::string_view link)
{
    const std::string scheme = ascii_lower(link.substr(0, 8));
    if (scheme.rfind("https://", 0) == 0)
        link.remove_prefix(8);
    else if (scheme.rfind("http://", 0) == 0)
        link.remove_prefix(7);
    else if (link.find("://") != std::string_view::npos)
        return std::nullopt;
    const std::size_t host_end = link.find_first_of("/?#");
    LinkParts parts;
    parts.host = ascii_lower(link.substr(0, host_end));
    std::string_view rest = host_end == std::string_view::npos ? "" : link.substr(host_end);
    rest = rest.substr(0, rest.find('#'));
    const std::size_t q = rest.find('?');
    parts.path = rest.substr(0, q);
    parts.query = q == std::string_view::npos ? "" : rest.substr(q + 1);
    return parts;
}

} // namespace vandrel
