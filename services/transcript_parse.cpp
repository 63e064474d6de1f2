/*
 * Reads what the video site's pages and player replies contain, and builds the request bodies sent
 * back to it. Scanners find the API key, visitor data, consent value and page configuration in raw
 * HTML by searching for markers. parse_player_reply turns the player JSON into a TranscriptList or
 * throws a classified TranscriptFailure through fail; choose_track and default_codes pick a track
 * by language, and parse_track_xml turns a track in either of two XML layouts into timed cues.
 * Cookie helpers select one host's cookies from Netscape lines and build the SAPISID hash header,
 * using a SHA-1 loaded from libcrypto on first use.
 */
#include "services/transcript_parse.h"

#include "common/bounded_json.h"
#include "services/html_entities.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <dlfcn.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <random>
#include <stdexcept>

namespace vandrel
{
namespace
{

// The characters accepted inside the API key: ASCII letters, digits, '_' and '-'.
bool is_key_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

/// Joined "runs[].text" or "simpleText" of a text object.
std::string text_of(const nlohmann::json& t)
{
    // simpleText wins over runs when both exist; runs without a string text are skipped, and a
    // non-object gives an empty string.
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

// Returns null as soon as a step is not an object or lacks its key, so callers never index a
// missing member; an empty key list returns j itself.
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

// Only ASCII letters change, so the bytes of UTF-8 text pass through as they are.
std::string ascii_lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

// A number must begin the text, but trailing characters are tolerated: "1.5s" gives 1.5, while an
// empty or non-numeric text fails as a bad reply.
double seconds(const char* text)
{
    double v = 0;
    const char* end = text + std::strlen(text);
    if (std::from_chars(text, end, v).ec != std::errc())
        fail(TranscriptFailure::BadReply, std::string("not a number of seconds: ") + text);
    return v;
}
} // namespace

std::optional<std::string> find_api_key(std::string_view html)
{
    constexpr std::string_view marker = "\"INNERTUBE_API_KEY\":";
    // Tries every occurrence of the marker and skips whitespace after the colon; a match needs an
    // opening quote, at least one key character and a closing quote straight after, otherwise the
    // next occurrence is tried.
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
        if (i > start && i < html.size() && html[i] == '"')
            return std::string(html.substr(start, i - start));
    }
    return std::nullopt;
}

bool plausible_visitor(std::string_view value)
{
    // Refuses empty values, values over 4096 bytes, and any control character, space, DEL, quote
    // or backslash, since the value is placed into JSON bodies and headers.
    if (value.empty() || value.size() > 4096)
        return false;
    for (const char ch : value)
    {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\\')
            return false;
    }
    return true;
}

std::optional<std::string> find_visitor_data(std::string_view html)
{
    constexpr std::string_view marker = "\"VISITOR_DATA\":\"";
    // Only the first marker is tried; the value runs to the next quote, so an escaped quote leaves
    // a trailing backslash, which plausible_visitor rejects.
    const std::size_t at = html.find(marker);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::size_t start = at + marker.size();
    const std::size_t end = html.find('"', start);
    if (end == std::string_view::npos || !plausible_visitor(html.substr(start, end - start)))
        return std::nullopt;
    return std::string(html.substr(start, end - start));
}

std::optional<std::string> reply_visitor_data(std::string_view json)
{
    const nlohmann::json reply = parse_json_bounded(json);
    // A discarded parse result means the text was not usable JSON; nullopt is returned rather than
    // a throw.
    if (reply.is_discarded())
        return std::nullopt;
    const auto* v = at_path(reply, {"responseContext", "visitorData"});
    if (!v || !v->is_string() || !plausible_visitor(v->get_ref<const std::string&>()))
        return std::nullopt;
    return v->get<std::string>();
}

std::optional<std::string> sw_js_visitor_data(std::string_view reply)
{
    constexpr std::string_view kPrefix = ")]}'";
    // The reply must begin with this guard prefix, which is removed before the rest is parsed as
    // JSON.
    if (reply.substr(0, kPrefix.size()) != kPrefix)
        return std::nullopt;
    reply.remove_prefix(kPrefix.size());
    const nlohmann::json data = parse_json_bounded(reply);
    const auto item = [](const nlohmann::json& v, std::size_t i) -> const nlohmann::json*
    { return v.is_array() && i < v.size() ? &v[i] : nullptr; };
    const nlohmann::json* v = data.is_discarded() ? nullptr : &data;
    // Walks nested arrays by these indices, stopping at the first step that is not an array or is
    // too short.
    for (const std::size_t i : {0, 2, 0, 0, 13})
        if (v)
            v = item(*v, i);
    if (v && v->is_string())
    {
        const std::string& s = v->get_ref<const std::string&>();
        // The value at that position is accepted only if it begins with "Cg" and is plausible.
        if (s.rfind("Cg", 0) == 0 && plausible_visitor(s))
            return s;
    }
    // The position moved: the first quoted string of the visitor data's shape.
    const auto allowed = [](char c)
    { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '%' || c == '-'; };
    // The fallback scans the raw text for the first quoted token that begins "Cg", is made of
    // letters, digits, '_', '%' or '-', has at least 22 characters and is closed by a quote.
    for (std::size_t at = reply.find("\"Cg"); at != std::string_view::npos;
         at = reply.find("\"Cg", at + 1))
    {
        std::size_t end = at + 1;
        while (end < reply.size() && allowed(reply[end]))
            ++end;
        const std::string_view found = reply.substr(at + 1, end - at - 1);
        if (end < reply.size() && reply[end] == '"' && found.size() >= 22 &&
            plausible_visitor(found))
            return std::string(found);
    }
    return std::nullopt;
}

bool is_captcha_page(std::string_view html)
{
    // Recognised only by the class attribute of the reCAPTCHA widget.
    return html.find("class=\"g-recaptcha\"") != std::string_view::npos;
}

std::optional<std::string> consent_form_value(std::string_view html)
{
    // nullopt when none of the consent form actions appear; an empty string when the form is there
    // but its v input or closing quote is missing, so callers can tell "no form" from "form
    // without a value".
    bool consent = false;
    for (const char* action :
         {"action=\"https://consent.youtube.com/s\"", "action=\"https://consent.youtube.com/s?",
          "action=\"https://consent.youtube.com/save\"",
          "action=\"https://consent.youtube.com/save?"})
        consent = consent || html.find(action) != std::string_view::npos;
    if (!consent)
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

namespace
{
nlohmann::ordered_json client_context(const ClientIdentity& client, const std::string& visitor_data)
{
    // clientName and clientVersion come first, then the identity's extra fields, which are set
    // after them and so can overwrite them; visitorData is added last and only when not empty.
    nlohmann::ordered_json context = {{"clientName", client.name},
                                      {"clientVersion", client.version}};
    for (const auto& [key, value] : client.fields.items())
        context[key] = value;
    if (!visitor_data.empty())
        context["visitorData"] = visitor_data;
    return context;
}
} // namespace

std::string player_request_body(const std::string& video_id, const ClientIdentity& client,
                                const std::string& visitor_data, const std::string& cpn)
{
    // dump gives compact JSON with the keys in the order they were inserted.
    nlohmann::ordered_json body = {{"context", {{"client", client_context(client, visitor_data)}}},
                                   {"videoId", video_id},
                                   {"cpn", cpn}};
    return body.dump();
}

namespace
{
/// The end of the JSON object that starts at html[open] ('{'), strings and escapes heeded;
/// npos when it does not end.
std::size_t object_end(std::string_view html, std::size_t open)
{
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = open; i < html.size(); ++i)
    {
        const char c = html[i];
        if (in_string)
        {
            // A backslash inside a string skips the next character, so \" does not end the string;
            // braces count only outside strings, e.g. in {"a":"}"} the quoted brace is ignored.
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        }
        else if (c == '"')
            in_string = true;
        else if (c == '{')
            ++depth;
        else if (c == '}' && --depth == 0)
            return i + 1;
    }
    return std::string_view::npos;
}

std::string string_or_number(const nlohmann::json& v)
{
    // STS and SESSION_INDEX may arrive as either type; fractions, booleans and other types give an
    // empty string.
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_number_integer())
        return std::to_string(v.get<long long>());
    return {};
}
} // namespace

PageConfig read_page_config(std::string_view html)
{
    nlohmann::json config = nlohmann::json::object();
    constexpr std::string_view marker = "ytcfg.set";
    // Each ytcfg.set({...}) call is parsed and merged, later calls overwriting earlier keys; an
    // object that never closes ends the scan, and one that does not parse to an object is skipped.
    for (std::size_t at = html.find(marker); at != std::string_view::npos;
         at = html.find(marker, at + 1))
    {
        std::size_t i = at + marker.size();
        while (i < html.size() && std::isspace(static_cast<unsigned char>(html[i])))
            ++i;
        if (i >= html.size() || html[i] != '(')
            continue;
        ++i;
        while (i < html.size() && std::isspace(static_cast<unsigned char>(html[i])))
            ++i;
        if (i >= html.size() || html[i] != '{')
            continue;
        const std::size_t end = object_end(html, i);
        if (end == std::string_view::npos)
            break;
        const nlohmann::json part = parse_json_bounded(html.substr(i, end - i));
        if (part.is_object())
            for (const auto& [key, value] : part.items())
                config[key] = value;
    }
    PageConfig out;
    // An absent LOGGED_IN counts as signed out.
    out.logged_in = config.value("LOGGED_IN", false) == true;
    // VISITOR_DATA at the top level is preferred over the client context's visitorData; whichever
    // is chosen is dropped if it is not plausible.
    if (const auto* v = at_path(config, {"VISITOR_DATA"}); v && v->is_string())
        out.visitor_data = v->get<std::string>();
    else if (const auto* c = at_path(config, {"INNERTUBE_CONTEXT", "client", "visitorData"});
             c && c->is_string())
        out.visitor_data = c->get<std::string>();
    if (!plausible_visitor(out.visitor_data))
        out.visitor_data.clear();
    // "<user>||" on the account's own channel, "<delegated>||<user>" on a brand channel.
    std::string datasync;
    if (const auto* d = at_path(config, {"DATASYNC_ID"}); d && d->is_string())
        datasync = d->get<std::string>();
    else if (const std::size_t at = html.find("\"datasyncId\":\""); at != std::string_view::npos)
    {
        // The fallback searches the raw page, and 14 is the length of the marker; values of 256
        // bytes or more are ignored.
        const std::size_t start = at + 14;
        const std::size_t end = html.find('"', start);
        if (end != std::string_view::npos && end - start < 256)
            datasync = std::string(html.substr(start, end - start));
    }
    // Example: "U||" gives user U and no delegated id, while "D||U" gives user U and delegated D;
    // a datasync without "||" sets neither.
    if (const std::size_t bars = datasync.find("||"); bars != std::string::npos)
    {
        const std::string before = datasync.substr(0, bars), after = datasync.substr(bars + 2);
        out.user_session_id = after.empty() ? before : after;
        if (!after.empty())
            out.delegated_session_id = before;
    }
    // Explicit USER_SESSION_ID and DELEGATED_SESSION_ID override whatever the datasync gave.
    if (const auto* u = at_path(config, {"USER_SESSION_ID"}); u && u->is_string())
        out.user_session_id = u->get<std::string>();
    if (const auto* d = at_path(config, {"DELEGATED_SESSION_ID"}); d && d->is_string())
        out.delegated_session_id = d->get<std::string>();
    if (const auto* i = at_path(config, {"SESSION_INDEX"}))
        out.session_index = string_or_number(*i);
    if (const auto* sts = at_path(config, {"STS"}))
    {
        // A leading number is taken as the timestamp; an empty or non-numeric value leaves it
        // unset.
        const std::string digits = string_or_number(*sts);
        long value = 0;
        if (!digits.empty() &&
            std::from_chars(digits.data(), digits.data() + digits.size(), value).ec == std::errc())
            out.signature_timestamp = value;
    }
    return out;
}

std::map<std::string, std::string> cookies_for_host(const std::vector<std::string>& lines,
                                                    const std::string& host)
{
    std::map<std::string, std::string> out;
    for (std::string line : lines)
    {
        // The #HttpOnly_ prefix is removed, so the domain becomes the first field.
        if (line.rfind("#HttpOnly_", 0) == 0)
            line.erase(0, 10);
        std::vector<std::string> fields;
        // Splits on every tab, keeping empty fields; a line without exactly seven fields is
        // skipped.
        for (std::size_t start = 0;;)
        {
            const std::size_t tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        if (fields.size() != 7)
            continue;
        std::string domain = ascii_lower(fields[0]);
        // A leading dot is dropped, so either form covers the host and its subdomains: domain
        // ".b.c" covers "b.c" and "a.b.c" but not "ab.c".
        if (!domain.empty() && domain[0] == '.')
            domain.erase(0, 1);
        const std::string h = ascii_lower(host);
        const bool covers =
            h == domain || (h.size() > domain.size() &&
                            h.compare(h.size() - domain.size(), domain.size(), domain) == 0 &&
                            h[h.size() - domain.size() - 1] == '.');
        // An empty domain never matches; field 5 is the cookie's name and field 6 its value, and a
        // later line overwrites an earlier one with the same name.
        if (covers && !domain.empty())
            out[fields[5]] = fields[6];
    }
    return out;
}

bool is_signed_in(const std::map<std::string, std::string>& cookies)
{
    // Requires LOGIN_INFO together with at least one of the three APISID cookies.
    return cookies.count("LOGIN_INFO") &&
           (cookies.count("SAPISID") || cookies.count("__Secure-3PAPISID") ||
            cookies.count("__Secure-1PAPISID"));
}

namespace
{
/// OpenSSL's SHA-1, loaded on the first signed-in request as libcurl is on the first
/// request, so that start-up maps neither; libcurl's own TLS loads the same library.
std::string sha1_hex(const std::string& text)
{
    using Digest =
        int (*)(const void*, std::size_t, unsigned char*, unsigned int*, const void*, void*);
    using Sha1 = const void* (*)();
    // These statics are set once, on the first call; a failed dlopen or dlsym is never retried,
    // and every call then throws.
    static void* library = ::dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL);
    static const auto digest =
        library ? reinterpret_cast<Digest>(::dlsym(library, "EVP_Digest")) : nullptr;
    static const auto sha1 =
        library ? reinterpret_cast<Sha1>(::dlsym(library, "EVP_sha1")) : nullptr;
    // 64 bytes is room for any EVP digest; the call must report SHA-1's 20 bytes.
    unsigned char out[64];
    unsigned int size = 0;
    if (!digest || !sha1 || digest(text.data(), text.size(), out, &size, sha1(), nullptr) != 1 ||
        size != 20)
        throw std::runtime_error("SHA-1 is not available: libcrypto.so.3 cannot be loaded");
    static const char* const hex = "0123456789abcdef";
    std::string result;
    // Each byte becomes two lowercase hex digits, high nibble first, giving 40 characters.
    for (unsigned int i = 0; i < size; ++i)
    {
        result += hex[out[i] >> 4];
        result += hex[out[i] & 15];
    }
    return result;
}
} // namespace

std::string sapisid_authorization(const std::map<std::string, std::string>& cookies, long ts,
                                  const std::string& origin, const std::string& user_session_id)
{
    const auto value = [&](const char* name) -> const std::string*
    {
        const auto it = cookies.find(name);
        return it == cookies.end() ? nullptr : &it->second;
    };
    // SAPISIDHASH uses SAPISID, or the 3P cookie when SAPISID is absent.
    const std::string* sapisid = value("SAPISID");
    if (!sapisid)
        sapisid = value("__Secure-3PAPISID");
    const std::pair<const char*, const std::string*> parts[] = {
        {"SAPISIDHASH", sapisid},
        {"SAPISID1PHASH", value("__Secure-1PAPISID")},
        {"SAPISID3PHASH", value("__Secure-3PAPISID")}};
    const std::string time = std::to_string(ts);
    std::string header;
    for (const auto& [scheme, cookie] : parts)
    {
        if (!cookie)
            continue;
        // The hashed text is "[session ]ts cookie origin"; each header part is "SCHEME ts_hash",
        // with "_u" appended when a session id was used.
        const std::string hashed = (user_session_id.empty() ? "" : user_session_id + " ") + time +
                                   " " + *cookie + " " + origin;
        // Example: with only __Secure-3PAPISID present, both SAPISIDHASH and SAPISID3PHASH are
        // built from that cookie and joined by a space; with none of the cookies the header is
        // empty.
        header += (header.empty() ? "" : " ") + std::string(scheme) + " " + time + "_" +
                  sha1_hex(hashed) + (user_session_id.empty() ? "" : "_u");
    }
    return header;
}

std::string tv_player_request_body(const std::string& video_id, const ClientIdentity& client,
                                   std::optional<long> signature_timestamp)
{
    // signatureTimestamp is included only when it is known; this client context never carries
    // visitor data.
    nlohmann::ordered_json playback = {{"html5Preference", "HTML5_PREF_WANTS"}};
    if (signature_timestamp)
        playback["signatureTimestamp"] = *signature_timestamp;
    nlohmann::ordered_json body = {{"context", {{"client", client_context(client, {})}}},
                                   {"videoId", video_id},
                                   {"contentCheckOk", true},
                                   {"racyCheckOk", true},
                                   {"playbackContext", {{"contentPlaybackContext", playback}}}};
    return body.dump();
}

std::string new_cpn()
{
    // Sixteen characters, each drawn uniformly from the 64-symbol alphabet; the generator is
    // seeded once per thread.
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, 63);
    std::string cpn(16, ' ');
    for (char& c : cpn)
        c = kAlphabet[pick(random)];
    return cpn;
}

std::string visitor_id_request_body(const ClientIdentity& client)
{
    // A body holding nothing but the client context, with no visitor data.
    return nlohmann::ordered_json{{"context", {{"client", client_context(client, {})}}}}.dump();
}

bool needs_token(const std::string& base_url)
{
    // exp=xpe or exp=xpv counts only as a whole parameter, after '?' or '&' and followed by '&' or
    // the end, so "exp=xpev" does not count; only the first occurrence of each needle is examined.
    for (const char* pair : {"exp=xpe", "exp=xpv"})
        for (const char* sep : {"?", "&"})
        {
            const std::string needle = std::string(sep) + pair;
            const std::size_t at = base_url.find(needle);
            if (at != std::string::npos &&
                (at + needle.size() == base_url.size() || base_url[at + needle.size()] == '&'))
                return true;
        }
    return false;
}

TranscriptList parse_player_reply(std::string_view json, const std::string& video_id)
{
    // Every failure is thrown through fail with a category the caller can act on; the checks run
    // from the most specific sign to the generic ones.
    const nlohmann::json reply = parse_json_bounded(json);
    if (reply.is_discarded() || !reply.is_object())
        fail(TranscriptFailure::BadReply, "player reply is not a JSON object");

    // The captcha screen is checked before the status, so it wins over any reason given.
    if (at_path(reply, {"playabilityStatus", "errorScreen", "playerCaptchaViewModel"}))
        fail(TranscriptFailure::Captcha, "the player asks for a captcha");

    // A missing or non-string status counts as playable.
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
                {
                    // The error screen often repeats the reason: say it once.
                    const std::string more = text_of((*e)[part]);
                    if (!more.empty() && reason.find(more) == std::string::npos)
                        reason += (reason.empty() ? "" : " - ") + more;
                }
        }
        // Matching runs on the lowered reason, and the first match throws, so order decides: a
        // reason that mentions both "premium" and "members" is PremiumOnly.
        const std::string state = status->get<std::string>();
        const std::string what = state + ": " + reason;
        const std::string lower = ascii_lower(reason);
        const auto says = [&](const char* words) { return lower.find(words) != std::string::npos; };
        if (says("not a bot"))
            fail(TranscriptFailure::BotCheck, what);
        if (says("try again later"))
            fail(TranscriptFailure::RateLimited, what);
        if (says("needs to be reloaded"))
            fail(TranscriptFailure::ReloadNeeded, what);
        // A stream that has not begun plays no tracks yet: it has no subtitles.
        if (state == "LIVE_STREAM_OFFLINE")
            fail(TranscriptFailure::NoTranscripts, what);
        // VISIONOS' refusal of a video made for kids says exactly this; another identity
        // passes. "... not available in your location" is a region block.
        if (lower == "this video is not available")
            fail(TranscriptFailure::ClientRefused, what);
        // Refusals that every identity of this address is given alike, each by its name;
        // "Premium members" before "members", the country before "unavailable".
        if (says("premium"))
            fail(TranscriptFailure::PremiumOnly, what);
        if (says("members-only") || says("members only") || says("join this channel"))
            fail(TranscriptFailure::MembersOnly, what);
        if (says("private"))
            fail(TranscriptFailure::Private, what);
        if (says("confirm your age") || says("age-restricted") || says("age restricted") ||
            says("inappropriate") || state == "AGE_CHECK_REQUIRED" ||
            state == "AGE_VERIFICATION_REQUIRED")
            fail(TranscriptFailure::AgeRestricted, what);
        if (says("country") || says("in your location"))
            fail(TranscriptFailure::RegionBlocked, what);
        // ERROR with no recognised words counts as Unavailable, UNPLAYABLE and LOGIN_REQUIRED as
        // ClientRefused, and any other status as Unavailable.
        if (says("unavailable") || says("removed") || says("deleted") || says("terminated") ||
            says("no longer available") || state == "ERROR")
            fail(TranscriptFailure::Unavailable, what);
        if (state == "UNPLAYABLE" || state == "LOGIN_REQUIRED")
            fail(TranscriptFailure::ClientRefused, what);
        fail(TranscriptFailure::Unavailable, what);
    }

    // Another video's reply in place of the one asked for: the address is being blocked.
    if (const auto* id = at_path(reply, {"videoDetails", "videoId"});
        id && id->is_string() && *id != video_id)
        fail(TranscriptFailure::Blocked, "the player answered for video " + id->get<std::string>());

    const auto* tracks =
        at_path(reply, {"captions", "playerCaptionsTracklistRenderer", "captionTracks"});
    if (!tracks || !tracks->is_array())
        fail(TranscriptFailure::NoTranscripts, "the video has no transcripts");

    TranscriptList list;
    // A single malformed track fails the whole reply instead of being skipped.
    for (const auto& t : *tracks)
    {
        if (!t.is_object() || !t.contains("baseUrl") || !t["baseUrl"].is_string() ||
            !t.contains("languageCode") || !t["languageCode"].is_string())
            fail(TranscriptFailure::BadReply, "a caption track lacks its address or language");
        CaptionTrack track;
        track.language_code = t["languageCode"].get<std::string>();
        track.base_url = t["baseUrl"].get<std::string>();
        track.name = t.contains("name") ? text_of(t["name"]) : std::string();
        // kind "asr" marks a generated track; isTranslatable must be a JSON true.
        track.generated = t.contains("kind") && t["kind"] == "asr";
        track.translatable = t.contains("isTranslatable") && t["isTranslatable"] == true;
        list.tracks.push_back(std::move(track));
    }
    if (list.tracks.empty())
        fail(TranscriptFailure::NoTranscripts, "the video has no transcripts");

    // The default caption track of the default audio track.
    const auto* renderer = at_path(reply, {"captions", "playerCaptionsTracklistRenderer"});
    // renderer is non-null here, because captionTracks was found beneath it.
    const auto* audio = at_path(*renderer, {"audioTracks"});
    if (audio && audio->is_array() && !audio->empty())
    {
        // defaultAudioTrackIndex is used only when it is in range, otherwise audio track 0; that
        // track's defaultCaptionTrackIndex sets default_track only when it indexes an existing
        // track.
        std::size_t which = 0;
        if (const auto* d = at_path(*renderer, {"defaultAudioTrackIndex"});
            d && d->is_number_unsigned() && d->get<std::size_t>() < audio->size())
            which = d->get<std::size_t>();
        if (const auto* i = at_path((*audio)[which], {"defaultCaptionTrackIndex"});
            i && i->is_number_unsigned() && i->get<std::size_t>() < list.tracks.size())
            list.default_track = i->get<std::size_t>();
    }
    if (const auto* v = at_path(reply, {"responseContext", "visitorData"});
        v && v->is_string() && plausible_visitor(v->get_ref<const std::string&>()))
        list.visitor_data = v->get<std::string>();
    return list;
}

namespace
{
/// A generated track made for one of the video's automatic dubs.
bool made_for_dub(const CaptionTrack& t)
{
    return t.generated && (t.base_url.find("variant=timing-optimized") != std::string::npos);
}
} // namespace

const CaptionTrack& choose_track(const TranscriptList& list, const std::vector<std::string>& codes,
                                 bool manual_only)
{
    // For each wanted code in order: a manual track, then, unless manual_only, a generated track
    // not made for a dub, then the first dub track. Only when none fits does the next code get a
    // turn, so for {"fr","en"} a French generated track beats an English manual one.
    for (const auto& code : codes)
    {
        for (const auto& t : list.tracks)
            if (t.language_code == code && !t.generated)
                return t;
        if (manual_only)
            continue;
        const CaptionTrack* dub = nullptr;
        for (const auto& t : list.tracks)
            if (t.language_code == code && t.generated)
            {
                if (!made_for_dub(t))
                    return t;
                dub = dub ? dub : &t;
            }
        if (dub)
            return *dub;
    }
    fail(TranscriptFailure::NoMatchingTrack,
         std::string(manual_only ? "no manual transcript" : "no transcript") +
             " in the wanted languages; the video offers " + offered_languages(list));
}

std::vector<std::string> default_codes(const TranscriptList& list)
{
    std::vector<std::string> codes;
    // The default track's language comes first, or without a default the first generated track not
    // made for a dub; then every other language once, in track order.
    if (list.default_track)
        codes.push_back(list.tracks.at(*list.default_track).language_code);
    else
        for (const auto& t : list.tracks)
            if (t.generated && !made_for_dub(t))
            {
                codes.push_back(t.language_code); // speech recognition hears the video's own
                break;
            }
    for (const auto& t : list.tracks)
        if (std::find(codes.begin(), codes.end(), t.language_code) == codes.end())
            codes.push_back(t.language_code);
    return codes;
}

std::string offered_languages(const TranscriptList& list)
{
    std::vector<std::string> seen;
    std::string out;
    // Distinct codes in first-seen order, comma-separated; "none" when there are no tracks.
    for (const auto& t : list.tracks)
        if (std::find(seen.begin(), seen.end(), t.language_code) == seen.end())
        {
            seen.push_back(t.language_code);
            out += (out.empty() ? "" : ", ") + t.language_code;
        }
    return out.empty() ? "none" : out;
}

std::string strip_tags(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
    {
        // Each '<...>' span is removed and the text between spans is kept; an unclosed '<' and
        // everything after it stay. Example: "a<b>c</b>d" gives "acd", while "a<b" stays "a<b".
        const std::size_t open = text.find('<', i);
        if (open == std::string_view::npos)
            break;
        const std::size_t close = text.find('>', open + 1);
        // With no '>' after this '<' there is none after any later '<' either.
        if (close == std::string_view::npos)
            break;
        out.append(text.substr(i, open - i));
        i = close + 1;
    }
    out.append(text.substr(i));
    return out;
}

Transcript parse_track_xml(std::string_view xml)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result ok = doc.load_buffer(xml.data(), xml.size());
    if (!ok)
        fail(TranscriptFailure::BadReply, std::string("track is not XML: ") + ok.description());
    Transcript out;
    const auto add = [&](const std::string& raw, double start, double duration)
    {
        // Entities are decoded before tags are stripped, so encoded tags such as &lt;i&gt; are
        // removed too; cues left empty are dropped.
        std::string text = strip_tags(html_unescape(raw));
        if (!text.empty())
            out.push_back({std::move(text), start, duration});
    };
    // In the plain layout, start and dur are in seconds, and a missing attribute reads as 0.
    if (const pugi::xml_node root = doc.child("transcript"))
    {
        for (const pugi::xml_node cue : root.children("text"))
        {
            std::string raw;
            for (const pugi::xml_node part : cue.children())
                if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata)
                    raw += part.value();
            add(raw, seconds(cue.attribute("start").as_string("0")),
                seconds(cue.attribute("dur").as_string("0")));
        }
        return out;
    }
    // The srv3 form: times in milliseconds, the text possibly split in <s> pieces.
    const pugi::xml_node body = doc.child("timedtext").child("body");
    if (!body)
        fail(TranscriptFailure::BadReply, "track is neither a transcript nor a timedtext document");
    for (const pugi::xml_node cue : body.children("p"))
    {
        std::string raw;
        // The text of <s> pieces is joined, <br> becomes a newline, and other elements are
        // ignored.
        for (const pugi::xml_node part : cue.children())
        {
            if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata)
                raw += part.value();
            else if (part.type() == pugi::node_element && std::strcmp(part.name(), "s") == 0)
                raw += part.text().get();
            else if (part.type() == pugi::node_element && std::strcmp(part.name(), "br") == 0)
                raw += '\n';
        }
        // Example: t="1500" d="2000" gives a start of 1.5 and a duration of 2.0 seconds.
        add(raw, seconds(cue.attribute("t").as_string("0")) / 1000,
            seconds(cue.attribute("d").as_string("0")) / 1000);
    }
    return out;
}

} // namespace vandrel
