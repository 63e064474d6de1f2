/*
 * Finds an 11-character video id in pasted text, either as the bare id or inside a link on the
 * site's hosts. split_link divides the link, and only the host, the first two non-empty path
 * segments and the v query parameter decide the result. Each candidate must pass is_video_id
 * before it is returned.
 */
#include "formats/video_link.h"

#include "common/utf8.h"
#include "formats/link_parts.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace vandrel
{
namespace
{
std::optional<std::string> id_if_valid(std::string_view candidate)
{
    if (is_video_id(candidate))
        return std::string(candidate);
    return std::nullopt;
}

constexpr std::array<std::string_view, 4> kIdSegments = {"shorts", "embed", "live", "v"};
} // namespace

bool is_video_id(std::string_view text)
{
    // Checks the shape only: exactly 11 characters, each a letter or digit as std::isalnum
    // classifies it, an underscore or a hyphen.
    return text.size() == 11 &&
           std::all_of(text.begin(), text.end(),
                       [](char c) {
                           return std::isalnum(static_cast<unsigned char>(c)) || c == '_' ||
                                  c == '-';
                       });
}

std::optional<std::string> video_id_from_link(std::string_view text)
{
    std::string_view link = utf8::trim(text);
    if (is_video_id(link))
        return std::string(link);

    const std::optional<LinkParts> parts = split_link(link);
    if (!parts)
        return std::nullopt;
    const std::string& host = parts->host;
    const std::string_view path = parts->path;
    const std::string_view query = parts->query;

    // Path segments, empty ones skipped.
    std::array<std::string_view, 2> segments{};
    std::size_t count = 0;
    // Collection stops after two segments, so "/shorts/ID/extra" still reads as shorts with ID.
    // Doubled slashes give empty segments, which are skipped.
    for (std::string_view p = path; !p.empty() && count < segments.size();)
    {
        const std::size_t slash = p.find('/');
        const std::string_view seg = p.substr(0, slash);
        if (!seg.empty())
            segments[count++] = seg;
        if (slash == std::string_view::npos)
            break;
        p.remove_prefix(slash + 1);
    }

    if (host == "youtu.be" || host == "www.youtu.be")
        return count >= 1 ? id_if_valid(segments[0]) : std::nullopt;
    if (std::find(kVideoSiteHosts.begin(), kVideoSiteHosts.end(), host) == kVideoSiteHosts.end())
        return std::nullopt;
    if (count == 1 && segments[0] == "watch")
    {
        const auto v = query_param(query, "v");
        return v ? id_if_valid(*v) : std::nullopt;
    }
    // A path names an id only when it has exactly two segments and the first is one of
    // kIdSegments, as in "/embed/ID". A watch path needs its v parameter instead.
    if (count == 2 &&
        std::find(kIdSegments.begin(), kIdSegments.end(), segments[0]) != kIdSegments.end())
        return id_if_valid(segments[1]);
    return std::nullopt;
}

} // namespace vandrel
