#pragma once
/// The video site's lists as its InnerTube replies give them: resolve_url's channel, a
/// browse page of a playlist or a channel's tab, a next page of a mix. Items are found by
/// their keys wherever they stand, because the site moved them in 2026. No network here.

#include "formats/list_link.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel
{

/// The params of a channel's tab in a browse request, as the site's own clients send them.
const char* tab_params(ChannelTab tab);

/// A tab's title in a channel page's tab list: "Videos", "Shorts", "Live".
const char* tab_title(ChannelTab tab);

/// The start of every list request's body: the WEB client of version, in English.
std::string list_request_body(const std::string& version, const std::string& more_fields);

struct ResolvedUrl
{
    std::string browse_id; ///< a UC id, for a channel page
    std::string page_type; ///< WEB_PAGE_TYPE_CHANNEL, …_BROWSE, …_UNKNOWN or another
    std::string url;       ///< for an unknown type: the link to resolve again
};

/// resolve_url's answer; none when it has no endpoint.
std::optional<ResolvedUrl> parse_resolved_url(std::string_view json);

/// Where a mix's next page starts: the last item's watch endpoint.
struct MixStep
{
    std::string video;
    int index = 0;
    std::string params;
};

struct ListPage
{
    /// The videos in the list's order, dead ones included (a fetch reports them).
    std::vector<std::string> videos;
    std::optional<std::string> token; ///< the next page's continuation
    std::optional<MixStep> next;      ///< a mix's next page
    bool endless = false;             ///< a mix: the site marks it infinite
    std::string error;                ///< an ERROR alert's text
    std::string visitor_data;         ///< responseContext.visitorData
    std::string redirect;             ///< another channel's UC id to browse instead
    std::string tab_params;           ///< the asked tab's own params in the tab list
    bool parsed = false;              ///< the reply was JSON with a list's keys
};

/// A browse or next reply; tab names the channel tab whose own params to read.
ListPage parse_list_page(std::string_view json, ChannelTab tab = ChannelTab::Videos);

} // namespace vandrel
