/*
 * Reads the video site's InnerTube JSON replies into ResolvedUrl and ListPage values, and builds
 * the common start of a list request body. at and string_at follow a fixed key path and yield null
 * or "" wherever a step is missing, so absent fields never throw. parse_list_page reads the
 * top-level fields, then either the mix's playlist panel or the browse parts, and hands each to
 * walk. walk searches recursively for known item keys at any depth, collecting video ids in
 * document order and, through find_token, the first continuation.
 */
#include "services/list_reply.h"

#include "common/bounded_json.h"

#include <nlohmann/json.hpp>

namespace vandrel
{
namespace
{
using json = nlohmann::json;

// Each step needs an object that holds the key, so a path through an array or a missing key gives
// nullptr; an empty key list returns &j itself.
const json* at(const json& j, std::initializer_list<const char*> keys)
{
    const json* cur = &j;
    for (const char* k : keys)
    {
        if (!cur->is_object() || !cur->contains(k))
            return nullptr;
        cur = &(*cur)[k];
    }
    return cur;
}

// Missing and non-string values both give "", so callers cannot tell an absent field from an empty
// one.
std::string string_at(const json& j, std::initializer_list<const char*> keys)
{
    const json* v = at(j, keys);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

/// The text of a runs or simpleText object.
std::string text_of(const json* t)
{
    // simpleText wins when present; otherwise the runs' texts are joined in order, skipping runs
    // without string text. A null or non-object gives "".
    if (!t || !t->is_object())
        return {};
    if (t->contains("simpleText") && (*t)["simpleText"].is_string())
        return (*t)["simpleText"].get<std::string>();
    std::string out;
    if (const json* runs = at(*t, {"runs"}); runs && runs->is_array())
        for (const auto& r : *runs)
            if (r.is_object() && r.contains("text") && r["text"].is_string())
                out += r["text"].get<std::string>();
    return out;
}

/// The first continuationCommand.token (or legacy continuation) found under j.
std::optional<std::string> find_token(const json& j)
{
    // The two direct paths on this object are checked before descending, and the search is
    // depth-first in key order, so a token nearer the top wins. The
    // playlistVotingRefreshPopupCommand subtree is never searched.
    if (j.is_object())
    {
        if (const json* t = at(j, {"continuationCommand", "token"}); t && t->is_string())
            return t->get<std::string>();
        if (const json* t = at(j, {"nextContinuationData", "continuation"}); t && t->is_string())
            return t->get<std::string>();
        for (const auto& [key, value] : j.items())
            if (key != "playlistVotingRefreshPopupCommand")
                if (auto t = find_token(value))
                    return t;
    }
    else if (j.is_array())
        for (const auto& v : j)
            if (auto t = find_token(v))
                return t;
    return std::nullopt;
}

/// Collects video ids by their items' keys, in document order, and the continuation.
void walk(const json& j, ListPage& out)
{
    if (j.is_array())
    {
        for (const auto& v : j)
            walk(v, out);
        return;
    }
    if (!j.is_object())
        return;
    for (const auto& [key, value] : j.items())
    {
        // Only arrays among non-object values are followed; scalars hold no items.
        if (!value.is_object())
        {
            if (value.is_array())
                walk(value, out);
            continue;
        }
        std::string id;
        if (key == "lockupViewModel")
        {
            if (string_at(value, {"contentType"}) == "LOCKUP_CONTENT_TYPE_VIDEO")
                id = string_at(value, {"contentId"});
        }
        else if (key == "shortsLockupViewModel")
            id = string_at(value, {"onTap", "innertubeCommand", "reelWatchEndpoint", "videoId"});
        else if (key == "playlistVideoRenderer" || key == "videoRenderer" ||
                 key == "gridVideoRenderer" || key == "reelItemRenderer" ||
                 key == "playlistPanelVideoRenderer")
        {
            id = string_at(value, {"videoId"});
            // Each panel item overwrites the step, so after the walk next holds the last item in
            // document order that had a video. index stays 0 when absent or not an integer.
            if (key == "playlistPanelVideoRenderer")
            {
                MixStep step;
                step.video = string_at(value, {"navigationEndpoint", "watchEndpoint", "videoId"});
                if (const json* i = at(value, {"navigationEndpoint", "watchEndpoint", "index"});
                    i && i->is_number_integer())
                    step.index = i->get<int>();
                step.params = string_at(value, {"navigationEndpoint", "watchEndpoint", "params"});
                if (!step.video.empty())
                    out.next = step;
            }
        }
        else if (key == "continuationItemRenderer" || key == "continuationItemViewModel")
        {
            // Only the first continuation is kept. The continue skips both marking parsed and
            // descending into the renderer.
            if (!out.token)
                out.token = find_token(value);
            continue;
        }
        else
        {
            // Unknown keys are searched further, which is how items are found wherever they stand.
            walk(value, out);
            continue;
        }
        // Reached only for a recognised item key, even when its id is empty, as for a lockup that
        // is not a video; the item's own subtree is not walked.
        out.parsed = true;
        if (!id.empty())
            out.videos.push_back(id);
    }
}
} // namespace

// Returns fixed, already encoded strings unchanged. Videos, and any value outside the listed
// cases, fall through to the last return.
const char* tab_params(ChannelTab tab)
{
    switch (tab)
    {
    case ChannelTab::Shorts:
        return "EgZzaG9ydHPyBgUKA5oBAA%3D%3D";
    case ChannelTab::Streams:
        return "EgdzdHJlYW1z8gYECgJ6AA%3D%3D";
    case ChannelTab::Videos:
        break;
    }
    return "EgZ2aWRlb3PyBgQKAjoA";
}

const char* tab_title(ChannelTab tab)
{
    switch (tab)
    {
    case ChannelTab::Shorts:
        return "Shorts";
    case ChannelTab::Streams:
        return "Live";
    case ChannelTab::Videos:
        break;
    }
    return "Videos";
}

// Dumps the context as an object, drops its final "}" and appends more_fields and a new "}". So
// more_fields must be one or more JSON members: "\"browseId\":\"X\"" gives
// {"context":{…},"browseId":"X"}.
std::string list_request_body(const std::string& version, const std::string& more_fields)
{
    json client = {{"hl", "en"},
                   {"gl", "US"},
                   {"clientName", "WEB"},
                   {"clientVersion", version},
                   {"originalUrl", "https://www.youtube.com"},
                   {"platform", "DESKTOP"},
                   {"utcOffsetMinutes", 0}};
    json context = {{"client", client},
                    {"request", {{"internalExperimentFlags", json::array()}, {"useSsl", true}}},
                    {"user", {{"lockedSafetyMode", false}}}};
    std::string body = json{{"context", context}}.dump();
    body.pop_back(); // the closing brace: the request's own fields follow
    return body + "," + more_fields + "}";
}

std::optional<ResolvedUrl> parse_resolved_url(std::string_view text)
{
    // None for non-JSON or a reply without "endpoint". Otherwise each field is "" when its path is
    // absent, so an unrelated endpoint gives an all-empty ResolvedUrl.
    const json reply = parse_json_bounded(text);
    if (reply.is_discarded())
        return std::nullopt;
    const json* endpoint = at(reply, {"endpoint"});
    if (!endpoint)
        return std::nullopt;
    ResolvedUrl r;
    r.browse_id = string_at(*endpoint, {"browseEndpoint", "browseId"});
    r.page_type = string_at(*endpoint, {"commandMetadata", "webCommandMetadata", "webPageType"});
    r.url = string_at(*endpoint, {"urlEndpoint", "url"});
    return r;
}

ListPage parse_list_page(std::string_view text, ChannelTab tab)
{
    ListPage page;
    const json reply = parse_json_bounded(text);
    if (reply.is_discarded() || !reply.is_object())
        return page;
    page.visitor_data = string_at(reply, {"responseContext", "visitorData"});
    // Only the first ERROR alert's text is kept; later ones fail the empty() test.
    if (const json* alerts = at(reply, {"alerts"}); alerts && alerts->is_array())
        for (const auto& a : *alerts)
            if (const json* r = at(a, {"alertRenderer"});
                r && string_at(*r, {"type"}) == "ERROR" && page.error.empty())
                page.error = text_of(at(*r, {"text"}));
    // Each navigateAction with a browseId overwrites the last, so the final one in the array wins.
    if (const json* actions = at(reply, {"onResponseReceivedActions"});
        actions && actions->is_array())
        for (const auto& a : *actions)
            if (const auto id =
                    string_at(a, {"navigateAction", "endpoint", "browseEndpoint", "browseId"});
                !id.empty())
                page.redirect = id;
    // The asked tab is matched by its English title, which the request's "hl": "en" makes
    // predictable; a later tab with the same title overwrites an earlier one.
    if (const json* tabs = at(reply, {"contents", "twoColumnBrowseResultsRenderer", "tabs"});
        tabs && tabs->is_array())
        for (const auto& t : *tabs)
            if (string_at(t, {"tabRenderer", "title"}) == tab_title(tab))
                page.tab_params =
                    string_at(t, {"tabRenderer", "endpoint", "browseEndpoint", "params"});
    // A mix's items are in its playlist panel; the rest of a next reply is suggestions.
    if (const json* mix =
            at(reply, {"contents", "twoColumnWatchNextResults", "playlist", "playlist"}))
    {
        // The mix branch returns early with parsed set even when the panel has no contents. The
        // browse parts are not walked, and next keeps the panel's last step.
        if (const json* endless = at(*mix, {"isInfinite"}); endless && endless->is_boolean())
            page.endless = endless->get<bool>();
        if (const json* contents = at(*mix, {"contents"}))
            walk(*contents, page);
        page.parsed = true;
        return page;
    }
    // The resets before and after walking mean a browse or suggestion reply never reports a mix
    // step, even if a panel item turns up inside the walked parts.
    page.next.reset();
    for (const char* key : {"contents", "onResponseReceivedActions", "onResponseReceivedEndpoints",
                            "continuationContents"})
        if (const json* part = at(reply, {key}))
        {
            // parsed is set as soon as any of the four top-level keys exists, even when it holds
            // no items.
            page.parsed = true;
            walk(*part, page);
        }
    page.next.reset();
    return page;
}

} // namespace vandrel
