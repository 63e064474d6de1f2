#pragma once
/// The pieces of the video site's links that the video and list readers share.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vandrel
{

/// The site's hosts, with and without "www." and "m.".
constexpr std::array<std::string_view, 6> kVideoSiteHosts = {
    "youtube.com",       "www.youtube.com",      "m.youtube.com",
    "music.youtube.com", "youtube-nocookie.com", "www.youtube-nocookie.com"};

/// A link cut into its host (letters made small), path and query, the scheme ("http://",
/// "https://" or none) and the fragment left out.
struct LinkParts
{
    std::string host;
    std::string_view path;
    std::string_view query;
};

/// The parts of link; none for another scheme than http or https.
std::optional<LinkParts> split_link(std::string_view link);

/// s with ASCII letters made small.
std::string ascii_lower(std::string_view s);

/// The value of parameter name in a query ("a=1&b=2"), if present.
std::optional<std::string_view> query_param(std::string_view query, std::string_view name);

} // namespace vandrel
