/*
 * Reads the video site's replies without using the network: it scans watch-page HTML for the API
 * key, a captcha marker and the consent form's hidden value, builds the player request body, and
 * turns the player reply's JSON into caption tracks. It also picks one track by wanted languages
 * and turns a track's XML into timed snippets. Each malformed or refusing reply ends in a
 * TranscriptError thrown by the local fail helper. The kind of that error tells the caller what
 * went wrong. The functions keep no state between calls.
 */
#include "net/transcript_parse.h"

#include "net/html_entities.h"

#include <charconv>
#include <cstring>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

namespace vandrel
{
namespace
{
// Marked noreturn, so choose_track and seconds can end on a call to it without a return statement
// after it.
[[noreturn]] void fail(TranscriptFailure kind, const std::string& what)
{
    throw TranscriptError(kind, what);
}

// A key may hold only ASCII letters, digits, underscore and hyphen, and find_api_key needs the
// closing quote right after them, so a value such as "ab.c" is skipped.
bool is_key_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

/// Joined "runs[].text" or "simpleText" of a text object.
std::string text_of(const nlohmann::json& t)
{
    // Non-objects give an empty string. simpleText wins over runs when both exist; runs
    // [{"text":"Eng"},{"text":"lish"}] gives "English", and entries without a string text are
    // skipped.
    if (!t.is_object())
        return {};
    if (t.contains("simpleText") && t["simpleText"].is_string())
        return t["simpleText"].get<std::string>();
    std::string out;
    if (t.contains("runs") && t["runs"].is_array())
        for (const auto& run : t["runs"])
            if (run.is_object() && run.contains("text") && run["text"].is_string())
                out += run["text"].get<std::string>();
    return out;
}

// Each key descends one level; a level that is not an object or lacks the key gives nullptr, so
// deep paths are probed without exceptions. The pointer points into j and is valid only while j
// lives.
const nlohmann::json* at_path(const nlohmann::json& j, std::initializer_list<const char*> keys)
{
    const nlohmann::json* cur = &j;
    for (const char* k : keys)
    {
        if (!cur->is_object() || !cur->contains(k))
            return nullptr;
        cur = &(*cur)[k];
    }
    return cur;
}

double seconds(const char* text)
{
    double v = 0;
    const char* end = text + std::strlen(text);
    // Only the error code is checked, so a numeric prefix is enough: "1.5s" gives 1.5, while "" or
    // "abc" throws BadReply.
    if (std::from_chars(text, end, v).ec != std::errc())
        fail(TranscriptFailure::BadReply, std::string("not a number of seconds: ") + text);
    return v;
}
} // namespace

std::optional<std::string> find_api_key(std::string_view html)
{
    constexpr std::string_view marker = "\"INNERTUBE_API_KEY\":";
    // Every occurrence is tried in turn, resuming one byte past the last match, because an earlier
    // one may not be followed by a quoted value.
    for (std::size_t at = html.find(marker); at != std::string_view::npos;
         at = html.find(marker, at + 1))
    {
        std::size_t i = at + marker.size();
        while (i < html.size() && (html[i] == ' ' || html[i] == '\t' || html[i] == '\n' ||
                                   html[i] == '\r' || html[i] == '\f' || html[i] == '\v'))
            ++i;
        if (i >= html.size() || html[i] != '"')
            continue;
        const std::size_t start = ++i;
        while (i < html.size() && is_key_char(html[i]))
            ++i;
        // The key needs at least one character and a quote right after it; an empty or
        // unterminated value moves on to the next occurrence.
        if (i > start && i < html.size() && html[i] == '"')
            return std::string(html.substr(start, i - start));
    }
    return std::nullopt;
}

bool is_captcha_page(std::string_view html)
{
    return html.find("class=\"g-recaptcha\"") != std::string_view::npos;
}

std::optional<std::string> consent_form_value(std::string_view html)
{
    // nullopt means this is not the consent page. An empty string means it is the consent page but
    // the "v" input or its closing quote is missing.
    if (html.find("action=\"https://consent.youtube.com/s\"") == std::string_view::npos)
        return std::nullopt;
    constexpr std::string_view input = "name=\"v\" value=\"";
    const std::size_t at = html.find(input);
    if (at == std::string_view::npos)
        return std::string();
    const std::size_t start = at + input.size();
    const std::size_t end = html.find('"', start);
    if (end == std::string_view::npos)
        return std::string();
    return std::string(html.substr(start, end - start));
}

std::string player_request_body(const std::string& video_id, const std::string& client_name,
                                const std::string& client_version)
{
    // ordered_json keeps "context" before "videoId" in the dumped text.
    nlohmann::ordered_json body = {
        {"context", {{"client", {{"clientName", client_name}, {"clientVersion", client_version}}}}},
        {"videoId", video_id}};
    return body.dump();
}

TranscriptList parse_player_reply(std::string_view json, const std::string& video_id)
{
    // Parsing with exceptions off turns invalid JSON into a discarded value, which is reported as
    // BadReply rather than as a library exception.
    const nlohmann::json reply = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (reply.is_discarded() || !reply.is_object())
        fail(TranscriptFailure::BadReply, "player reply is not a JSON object");

    // A missing or non-string status counts as playable. The reason joins
    // playabilityStatus.reason, then the error screen's reason and subreason, with " - ".
    if (const auto* status = at_path(reply, {"playabilityStatus", "status"});
        status && status->is_string() && *status != "OK")
    {
        std::string reason;
        if (const auto* r = at_path(reply, {"playabilityStatus", "reason"}); r && r->is_string())
            reason = r->get<std::string>();
        if (const auto* e =
                at_path(reply, {"playabilityStatus", "errorScreen", "playerErrorMessageRenderer"}))
        {
            for (const char* part : {"reason", "subreason"})
                if (e->contains(part))
                    reason += (reason.empty() ? "" : " - ") + text_of((*e)[part]);
        }
        const std::string what = status->get<std::string>() + ": " + reason;
        // A status of "LOGIN_REQUIRED" whose reason contains "not a bot" is Blocked; any other
        // non-OK status is Unplayable.
        if (reason.find("not a bot") != std::string::npos)
            fail(TranscriptFailure::Blocked, what);
        fail(TranscriptFailure::Unplayable, what);
    }

    const auto* tracks =
        at_path(reply, {"captions", "playerCaptionsTracklistRenderer", "captionTracks"});
    // A missing captionTracks array and an empty one both give NoTranscripts. One malformed track
    // makes the whole listing fail with BadReply.
    if (!tracks || !tracks->is_array())
        fail(TranscriptFailure::NoTranscripts, "the video has no transcripts");

    TranscriptList list{video_id, {}};
    for (const auto& t : *tracks)
    {
        if (!t.is_object() || !t.contains("baseUrl") || !t["baseUrl"].is_string() ||
            !t.contains("languageCode") || !t["languageCode"].is_string())
            fail(TranscriptFailure::BadReply, "a caption track lacks its address or language");
        CaptionTrack track;
        track.language_code = t["languageCode"].get<std::string>();
        track.base_url = t["baseUrl"].get<std::string>();
        track.name = t.contains("name") ? text_of(t["name"]) : std::string();
        // Only kind "asr" marks a generated track. isTranslatable must be the JSON boolean true.
        track.generated = t.contains("kind") && t["kind"] == "asr";
        track.translatable = t.contains("isTranslatable") && t["isTranslatable"] == true;
        list.tracks.push_back(std::move(track));
    }
    if (list.tracks.empty())
        fail(TranscriptFailure::NoTranscripts, "the video has no transcripts");
    return list;
}

const CaptionTrack& choose_track(const TranscriptList& list, const std::vector<std::string>& codes)
{
    // Codes are tried in order, with the manual track before the generated one for each code. For
    // {"de","en"}, with only a generated de and a manual en, the generated de is returned. The
    // result refers into list.
    for (const auto& code : codes)
    {
        for (const bool generated : {false, true})
            for (const auto& t : list.tracks)
                if (t.language_code == code && t.generated == generated)
                    return t;
    }
    fail(TranscriptFailure::NoMatchingTrack, "no transcript in the wanted languages");
}

std::string strip_tags(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // A '<' without a later '>' is kept, so "a < b" stays as it is. Otherwise everything
        // through the next '>' goes: "<i>hi</i>" becomes "hi", and "a < b > c" becomes "a  c".
        if (text[i] == '<')
        {
            const std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos)
            {
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

Transcript parse_track_xml(std::string_view xml)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result ok = doc.load_buffer(xml.data(), xml.size());
    if (!ok)
        fail(TranscriptFailure::BadReply, std::string("track is not XML: ") + ok.description());
    const pugi::xml_node root = doc.child("transcript");
    if (!root)
        fail(TranscriptFailure::BadReply, "track is not a <transcript> document");
    Transcript out;
    for (const pugi::xml_node cue : root.children("text"))
    {
        std::string raw;
        // Only text and CDATA children are read, so text inside nested elements is left out.
        // pugixml's XML decoding, html_unescape and strip_tags then run in that order, so markup
        // that only appears after unescaping is still removed.
        for (const pugi::xml_node part : cue.children())
            if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata)
                raw += part.value();
        std::string text = strip_tags(html_unescape(raw));
        // Empty cues are dropped before their times are read. A missing start or dur attribute
        // reads as "0", but one that is present and not numeric throws.
        if (text.empty())
            continue;
        Snippet s;
        s.text = std::move(text);
        s.start = seconds(cue.attribute("start").as_string("0"));
        s.duration = seconds(cue.attribute("dur").as_string("0"));
        out.push_back(std::move(s));
    }
    return out;
}

std::string transcript_to_json(const Transcript& transcript, int indent)
{
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto& s : transcript)
        array.push_back({{"text", s.text}, {"start", s.start}, {"duration", s.duration}});
    // With replace, invalid UTF-8 in snippet text becomes U+FFFD instead of making dump throw.
    // With ensure_ascii false, other non-ASCII text is written as it is.
    return array.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace vandrel
