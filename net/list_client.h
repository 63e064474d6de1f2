#pragma once
/// The videos of a playlist, a mix or a channel's tab, from the video site's InnerTube list
/// requests (resolve_url, browse, next) as its web client sends them. Pages are asked one
/// after another without spacing: they are cheap, the transcripts that follow are not.

#include "formats/list_link.h"
#include "net/http_client.h"
#include "services/list_reply.h"
#include "services/service_settings.h"
#include "services/transcript_parse.h"

#include <atomic>
#include <string>
#include <vector>

namespace vandrel
{

/// The most videos taken from one list, and the most pages asked for it.
constexpr std::size_t kMaxListVideos = 5000;
constexpr int kMaxListPages = 60;

struct ListedVideos
{
    std::vector<std::string> ids;      ///< in the list's order, each once
    std::vector<std::string> warnings; ///< what the user should know: an endless mix, a cut
    int requests = 0;
};

class ListClient
{
public:
    explicit ListClient(TranscriptSettings settings);

    /// The list's videos, at most max of them (0: the whole list; a mix's settings length).
    /// Throws TranscriptError: ListNotFound, PrivateList, ListUnreadable, Blocked, and the
    /// transport's kinds.
    ListedVideos list(const ListLink& link, std::size_t max = 0);

    void set_cancel(const std::atomic<bool>* cancel) { cancel_ = cancel; }

private:
    HttpResponse post(const std::string& endpoint, const std::string& fields);
    /// A page, asked again up to three times when the site answers 5xx or without a list;
    /// none when it still does not (a continuation) or a throw (the first page).
    std::optional<ListPage> page(const std::string& endpoint, const std::string& fields, bool first,
                                 ChannelTab tab);
    std::string channel_id(const std::string& link);
    void take(const ListPage& page, std::size_t max, ListedVideos& out, bool& fresh);

    TranscriptSettings settings_;
    CookieJar jar_;
    std::string visitor_;
    int requests_ = 0;
    const std::atomic<bool>* cancel_ = nullptr;
};

} // namespace vandrel
