/*
 * Recognises links to the video site's playlists, mixes and channels and describes each as a
 * ListLink. list_link trims the text, splits it with split_link, accepts only the known hosts and
 * cuts the path into percent-decoded segments. It tries the playlist forms first (/playlist,
 * /watch without v, /embed/videoseries), passing them to playlist for the id check and mix
 * detection, then the channel forms, whose optional last segment tab_of turns into a tab. Custom
 * names and handles are not looked up here; they get a resolve link instead of a channel id.
 */
#include "formats/list_link.h"

#include "common/utf8.h"
#include "formats/link_parts.h"
#include "formats/video_link.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace vandrel
{
namespace
{
std::string percent_decoded(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        const auto hex = [](char c) -> int
        {
            if (c >= '0' && c <= '9')
                return c - '0';
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        };
        // An escape needs two hex digits after the '%'; anything else, such as "%4" or "%zz", is
        // copied as it stands. "%40name" gives "@name".
        if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0)
        {
            out += static_cast<char>(hex(s[i + 1]) * 16 + hex(s[i + 2]));
            i += 2;
        }
        else
            out += s[i];
    }
    return out;
}

bool id_chars(std::string_view s)
{
    return std::all_of(
        s.begin(), s.end(),
        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; });
}

constexpr std::array<std::string_view, 4> kAccountLists = {"WL", "LL", "LM", "RDMM"};

// Ordinary ids need at least ten id characters; the short account lists pass by name.
bool is_playlist_id(std::string_view id)
{
    return id_chars(id) && (id.size() >= 10 || std::find(kAccountLists.begin(), kAccountLists.end(),
                                                         id) != kAccountLists.end());
}

/// First path segments that are the site's own pages, not channel names.
constexpr std::array<std::string_view, 45> kSitePaths = {"channel",
                                                         "c",
                                                         "user",
                                                         "playlist",
                                                         "watch",
                                                         "w",
                                                         "v",
                                                         "embed",
                                                         "e",
                                                         "live",
                                                         "watch_popup",
                                                         "clip",
                                                         "shorts",
                                                         "movies",
                                                         "results",
                                                         "search",
                                                         "shared",
                                                         "hashtag",
                                                         "trending",
                                                         "explore",
                                                         "feed",
                                                         "feeds",
                                                         "browse",
                                                         "oembed",
                                                         "get_video_info",
                                                         "iframe_api",
                                                         "s",
                                                         "source",
                                                         "storefront",
                                                         "oops",
                                                         "index",
                                                         "account",
                                                         "t",
                                                         "about",
                                                         "upload",
                                                         "signin",
                                                         "logout",
                                                         "redirect",
                                                         "premium",
                                                         "kids",
                                                         "gaming",
                                                         "music",
                                                         "attribution_link",
                                                         "supported_browsers",
                                                         "sw.js_data"};

std::optional<ChannelTab> tab_of(const std::vector<std::string>& segments, std::size_t at)
{
    // at is the index of the tab segment: no segment there means the default Videos, and more than
    // one segment from at on means the path is not a channel page.
    if (segments.size() <= at)
        return ChannelTab::Videos;
    if (segments.size() > at + 1)
        return std::nullopt;
    // Compared lower-cased, so "/@name/Shorts" gives Shorts, and "featured" counts as Videos.
    const std::string tab = ascii_lower(segments[at]);
    if (tab == "videos" || tab == "featured")
        return ChannelTab::Videos;
    if (tab == "shorts")
        return ChannelTab::Shorts;
    if (tab == "streams")
        return ChannelTab::Streams;
    return std::nullopt;
}

std::optional<ListLink> playlist(const std::string& id, const std::optional<std::string>& video)
{
    if (!is_playlist_id(id))
        return std::nullopt;
    ListLink l;
    l.playlist = id;
    // The account lists, and every mix beginning with RDMM, are marked as needing an account.
    l.needs_account =
        std::find(kAccountLists.begin(), kAccountLists.end(), id) != kAccountLists.end() ||
        id.rfind("RDMM", 0) == 0;
    // Any id beginning with "RD" is a mix; its start video comes from the rest of the id when that
    // is a video id, otherwise from the video argument.
    if (id.rfind("RD", 0) == 0)
    {
        l.kind = ListKind::Mix;
        // RD<video id> starts at its video; another mix at the link's v.
        if (is_video_id(id.substr(2)))
            l.video = id.substr(2);
        else if (video && is_video_id(*video))
            l.video = *video;
    }
    return l;
}
} // namespace

std::optional<ListLink> list_link(std::string_view text)
{
    const std::optional<LinkParts> parts = split_link(utf8::trim(text));
    if (!parts || std::find(kVideoSiteHosts.begin(), kVideoSiteHosts.end(), parts->host) ==
                      kVideoSiteHosts.end())
        return std::nullopt;
    const std::string_view query = parts->query;
    std::vector<std::string> segments;
    for (std::string_view p = parts->path; !p.empty();)
    {
        const std::size_t slash = p.find('/');
        // slash == 0 is an empty segment from a leading or doubled slash, which is skipped:
        // "/@name//videos" gives "@name" and "videos".
        if (slash != 0)
            segments.push_back(percent_decoded(p.substr(0, slash)));
        if (slash == std::string_view::npos)
            break;
        p.remove_prefix(slash + 1);
    }
    const auto param = [&query](std::string_view name) -> std::optional<std::string>
    {
        const auto v = query_param(query, name);
        return v ? std::optional<std::string>(std::string(*v)) : std::nullopt;
    };
    const auto list = param("list");
    // Only the first segment is lowered, for the site-page tests; later segments keep their case
    // in resolve links.
    const std::string first = segments.empty() ? "" : ascii_lower(segments[0]);
    if (first == "playlist" && segments.size() == 1 && list)
        return playlist(*list, std::nullopt);
    // A watch link with a v parameter is not taken as a list, even when it carries list.
    if (first == "watch" && segments.size() == 1)
        return list && !param("v") ? playlist(*list, std::nullopt) : std::nullopt;
    if (first == "embed" && segments.size() == 2 && segments[1] == "videoseries" && list)
        return playlist(*list, std::nullopt);
    // From here on the path must name a channel; "youtube.com/?list=x" has no segments and is
    // refused.
    if (segments.empty())
        return std::nullopt;

    ListLink l;
    l.kind = ListKind::Channel;
    std::size_t tab_at = 1;
    if (first == "channel")
    {
        // A channel id is "UC" plus 22 id characters, 24 in all.
        if (segments.size() < 2 || segments[1].size() != 24 || segments[1].rfind("UC", 0) != 0 ||
            !id_chars(segments[1]))
            return std::nullopt;
        l.channel = segments[1];
        tab_at = 2;
    }
    else if (first == "c" || first == "user")
    {
        if (segments.size() < 2 || segments[1].empty())
            return std::nullopt;
        // The link keeps the lower-cased "c" or "user" and the name as written.
        l.resolve = "https://www.youtube.com/" + first + "/" + segments[1];
        tab_at = 2;
    }
    else if (segments[0][0] == '@')
    {
        // Handles hold letters of any script, digits, "_", "-" and ".".
        const std::size_t length = utf8::count(segments[0]) - 1;
        // The length counts code points after the '@', so "@abc" (3) passes and "@ab" fails;
        // blanks, slashes, quotes, backslashes and the query and escape characters are refused.
        if (length < 3 || length > 30 ||
            segments[0].find_first_of(" \t/?&=%\"<>\\") != std::string::npos)
            return std::nullopt;
        l.resolve = "https://www.youtube.com/" + segments[0];
    }
    else if (std::find(kSitePaths.begin(), kSitePaths.end(), first) == kSitePaths.end() &&
             id_chars(segments[0]))
        l.resolve = "https://www.youtube.com/" + segments[0];
    else
        return std::nullopt;
    const auto tab = tab_of(segments, tab_at);
    if (!tab)
        return std::nullopt;
    l.tab = *tab;
    return l;
}

} // namespace vandrel
