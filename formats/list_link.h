#pragma once
/// Links that name a list of videos: a playlist, a mix, a channel's tab. A watch link with a
/// list stays the one video it plays.

#include <optional>
#include <string>
#include <string_view>

namespace vandrel
{

enum class ListKind
{
    Playlist,
    Mix, ///< a list=RD… that never ends
    Channel
};

enum class ChannelTab
{
    Videos,
    Shorts,
    Streams
};

struct ListLink
{
    ListKind kind = ListKind::Playlist;
    std::string playlist; ///< a playlist's or mix's id
    std::string video;    ///< a mix's first video
    std::string channel;  ///< a channel's UC id, when the link holds it
    /// A channel link to resolve into its UC id: the link on www.youtube.com, its name
    /// percent-decoded.
    std::string resolve;
    ChannelTab tab = ChannelTab::Videos;
    bool needs_account = false; ///< WL, LL, LM, RDMM…: the signed-in user's own lists
};

/// The list that text names, on the video site's hosts (with or without the scheme); none
/// for a video's link, a watch link with a v, another site, or a path of the site's own.
std::optional<ListLink> list_link(std::string_view text);

} // namespace vandrel
