/*
 * Fakes of a translation service, a video site and several other translation engines, each a
 * Server on loopback whose handler lambda forwards to a const answer method. The answer methods
 * choose a reply from the request path and from magic values (video ids, keys, model names, query
 * text) that tests pick on purpose, and they often fill fixture files with the server's own
 * origin. Translator and VideoSite also read atomics that tests may change while requests arrive
 * (mode, block_next, delay_ms, list_block), and Translator guards its set of blocked clients with
 * a mutex. settings_for and the settings methods build program settings that point at these
 * servers, or at a closed port for a service left out.
 */
#include "fakes/fake_services.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <sstream>

namespace fake
{
namespace
{
// Builds a quoted JSON string literal by hand; only the quote, the backslash, line feed, carriage
// return and tab are escaped, and every other byte is copied unchanged.
std::string json_string(const std::string& s)
{
    std::string out = "\"";
    for (const char c : s)
    {
        // The comma operator appends the backslash and then the character itself, so a quote
        // becomes backslash-quote.
        if (c == '"' || c == '\\')
            out += '\\', out += c;
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out + "\"";
}

/// Splits after each line feed, as the service splits sentences.
std::vector<std::string> segments(const std::string& text)
{
    // Each piece keeps its line feed: "a\nb" gives {"a\n", "b"}, "a\n" gives {"a\n"}, and an empty
    // text gives no pieces at all.
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n')
        {
            out.push_back(text.substr(start, i + 1 - start));
            start = i + 1;
        }
    // A tail without a final line feed still becomes its own piece.
    if (start < text.size())
        out.push_back(text.substr(start));
    return out;
}

std::string replace_all(std::string s, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement that contains from is not
    // replaced again: replacing "a" with "aa" in "a" gives "aa" and stops.
    for (std::size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size())
        s.replace(p, from.size(), to);
    return s;
}

// Shorthand for a JSON reply with the given status; the Translator and Engines replies use it for
// every JSON body.
Reply json(std::string body, int status = 200)
{
    return {status, "application/json; charset=UTF-8", std::move(body), Reply::Mode::Normal};
}
} // namespace

// Prefixes each line-feed piece with the target language, the same rule answer uses: "Hi\nYo" with
// tl "fr" gives "fr:Hi\nfr:Yo".
std::string Translator::translation_of(const std::string& text, const std::string& tl)
{
    std::string out;
    for (const auto& s : segments(text))
        out += tl + ":" + s;
    return out;
}

// The handler runs on the server's own threads, so it reads mode and delay_ms once each through
// atomic loads.
Translator::Translator()
    : server(
          [this](const Request& r) -> Reply
          {
              // The mode is loaded once per request so that a change made by a test mid-request
              // cannot mix two modes in one reply.
              const Mode m = mode.load();
              // The home page answers before any mode applies and without the delay, so a
              // reachability probe still succeeds while the translation paths are silenced,
              // blocked or slowed.
              if (r.path == "/")
                  return {200, "text/html", "<html>home</html>", Reply::Mode::Normal};
              Reply reply = answer(r, m);
              // The delay is copied onto the reply, so every answer except the home page waits,
              // including the 404s, the blocks and the silent ones.
              reply.delay_ms = delay_ms.load();
              return reply;
          })
{
}

// The order of checks decides the outcome: silence first, then the redirect away, unknown paths,
// the counted blocks, the /translate_a/t endpoint, blocked clients, the other failure modes, and
// only then a real translation.
Reply Translator::answer(const Request& r, Mode m) const
{
    // Silent applies before the path is even looked at, so every path except "/" is read and never
    // answered.
    if (m == Mode::Silent)
        return {200, "", "", Reply::Mode::Silent};
    const std::string sorry = fixture("service-replies/google/sorry_429.html");
    if (m == Mode::RedirectAway)
        return {307,
                "text/html",
                "",
                Reply::Mode::Normal,
                {"Location: http://127.0.0.2:" + std::to_string(server.port()) + r.path}};
    // Built before the path check because both endpoints can return it: /translate_a/t for any
    // POST, and /translate_a/single in SorryRedirect mode.
    const Reply sorry_redirect = {
        302,
        "text/html",
        "",
        Reply::Mode::Normal,
        {"Location: https://www.google.com/sorry/index?continue=https://clients5.google.com" +
         r.path}};
    if (r.path != "/translate_a/single" && r.path != "/translate_a/t")
        return {404, "text/html", "<html>not found</html>", Reply::Mode::Normal};
    // Takes one unit of block_next per request; compare_exchange_weak reloads n when it fails, so
    // concurrent requests never take the same unit. With block_next at 2, the next two requests to
    // either endpoint get 429 and the third goes on as usual.
    for (int n = block_next.load(); n > 0;)
        if (block_next.compare_exchange_weak(n, n - 1))
            return {429, "text/html", sorry, Reply::Mode::Normal};
    // This endpoint ignores the blocked clients and every mode but BlockedBoth, so in Blocked mode
    // a client can still get through here while /translate_a/single refuses.
    if (r.path == "/translate_a/t")
    {
        // As in late 2026: a POST is sent to the block page, and line breaks are dropped.
        if (r.method == "POST")
            return sorry_redirect;
        if (m == Mode::BlockedBoth)
            return {429, "text/html", sorry, Reply::Mode::Normal};
        // Line feeds become blanks before translating, so the whole text is one segment: "a\nb"
        // with tl "de" comes back as "de:a b", with the original breaks lost.
        std::string text = r.param("q");
        for (char& c : text)
            if (c == '\n')
                c = ' ';
        return json("[[" + json_string(translation_of(text, r.param("tl"))) + ",\"en\"]]");
    }
    // Blocking by the client parameter lets a test refuse one client identity while another still
    // succeeds in the same mode.
    if (is_blocked(r.param("client")))
        return {429, "text/html", sorry, Reply::Mode::Normal};
    // Each failure mode has a fixed status and body; Normal, LoseLine, TranslitOnly and
    // NullSegment fall through to the translation below.
    switch (m)
    {
    case Mode::Blocked:
    case Mode::BlockedBoth:
        return {429, "text/html", sorry, Reply::Mode::Normal};
    case Mode::SorryRedirect:
        return sorry_redirect;
    case Mode::Automated:
        return {403, "text/html", fixture("service-replies/google/blocked_403.html")};
    case Mode::Html200:
        return {200, "text/html", "<html><body>Error</body></html>", Reply::Mode::Normal};
    case Mode::BadRequest:
        return {400, "text/html", fixture("service-replies/google/error_400.html"),
                Reply::Mode::Normal};
    case Mode::ServerError:
        return {500, "text/html", "<html>oops</html>", Reply::Mode::Normal};
    // 2 << 20 is 2,097,152 bytes of padding, above the 1 << 20 reply limit that settings() sets,
    // so a client holding to that limit must reject it.
    case Mode::Huge:
        return json("[[[\"" + std::string(2 << 20, 'x') + "\"]]]");
    // 900 << 10 is 921,600 bytes of padding, under the 1 MiB limit, so this reply is large but
    // still allowed and carries "Hello" as its source text.
    case Mode::Bloated:
        return json("[[[\"" + std::string(900 << 10, 'x') + "\",\"Hello\"]],null,\"en\"]");
    default:
        break;
    }
    const std::string text = r.param("q");
    const std::string tl = r.param("tl");
    // For this exact text and target the recorded fixture reply is returned instead of a generated
    // one.
    if (text == "Hello world.\nHow are you?" && tl == "ar")
        return json(fixture("service-replies/google/single_gtx_array.json"));
    if (m == Mode::TranslitOnly)
        return json("[[[null,null,\"translit\"]],null,\"en\"]");
    // Each segment becomes one row of [translation, source, null, null, 10], where the translation
    // is the target language, a colon and the segment with its line feed.
    std::vector<std::string> lines = segments(text);
    // Drops the final segment when there are at least two, so the reply has fewer lines than were
    // sent; a single line is never dropped.
    if (m == Mode::LoseLine && lines.size() > 1)
        lines.pop_back();
    std::string rows;
    for (const auto& s : lines)
        rows += (rows.empty() ? "" : ",") + std::string("[") + json_string(tl + ":" + s) + "," +
                json_string(s) + ",null,null,10]";
    // Adds a row without a translation at the end, after any real rows.
    if (m == Mode::NullSegment)
        rows += std::string(rows.empty() ? "" : ",") + "[null,null,\"translit\"]";
    return json("[[" + rows + "],null,\"en\"]");
}

// Replaces the whole set; the lock pairs with is_blocked, which runs on the server's threads.
void Translator::set_blocked_clients(std::set<std::string> ids)
{
    std::lock_guard<std::mutex> lock(mutex_);
    blocked_ = std::move(ids);
}

// Exact match on the client value; an absent parameter is the empty string and is blocked only if
// the set holds "".
bool Translator::is_blocked(const std::string& client) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return blocked_.count(client) > 0;
}

// Keeps the default endpoint chain but moves each endpoint onto this server, keeping its path from
// "/translate_a/" on, so every endpoint shape reaches the paths that answer serves.
vandrel::TranslateSettings Translator::settings() const
{
    vandrel::TranslateSettings s;
    for (auto& shape : s.chain)
        shape.endpoint =
            server.origin() + shape.endpoint.substr(shape.endpoint.find("/translate_a/"));
    // A short timeout keeps tests that use Silent from waiting long, and the 1 MiB reply limit
    // sits between the Bloated and Huge replies.
    s.timeout_ms = 2000;
    s.max_reply_bytes = 1 << 20;
    return s;
}

namespace
{
// Header names are stored in lower case, so callers must pass lower-case names; a missing header
// is the empty string.
std::string header(const Request& r, const std::string& name)
{
    const auto it = r.headers.find(name);
    return it == r.headers.end() ? std::string() : it->second;
}

// A watch page from the video site fixtures, always with status 200.
Reply page(const std::string& name)
{
    return {200, "text/html", fixture("service-replies/youtube/" + name), Reply::Mode::Normal};
}

/// The body of a player request; an empty object when it is not one.
nlohmann::json player_body(const Request& r)
{
    // Parsing without exceptions yields a discarded value on malformed input, which is mapped to
    // an empty object so the value() lookups after it fall back to their defaults.
    auto body = nlohmann::json::parse(r.body, nullptr, false);
    return body.is_object() ? body : nlohmann::json::object();
}

/// Its context.client; an empty object when it has none.
nlohmann::json client_context(const nlohmann::json& body)
{
    // Each level is checked to be an object, since value() with a key is only valid on objects; a
    // string context or client therefore counts as absent.
    const auto context = body.value("context", nlohmann::json::object());
    const auto client = context.is_object() ? context.value("client", nlohmann::json::object())
                                            : nlohmann::json::object();
    return client.is_object() ? client : nlohmann::json::object();
}

/// The app identity a player request claims, when its body, headers and agent agree.
std::string coherent_client(const Request& r, const nlohmann::json& client)
{
    // Both fields default to empty, and an empty name is not in the table, so such a request has
    // no identity.
    const std::string name = client.value("clientName", "");
    const std::string version = client.value("clientVersion", "");
    const std::map<std::string, std::pair<std::string, std::string>> known = {
        {"ANDROID", {"3", "com.google.android.youtube/"}},
        {"IOS", {"5", "com.google.ios.youtube/"}},
        {"VISIONOS", {"101", "Mozilla/5.0"}}};
    // Needs the x-youtube-client-name header to hold the numeric id from the table, the version
    // header to equal the body's clientVersion, and the user agent to start with the table's
    // prefix; any mismatch returns the empty string, which player treats as a bot.
    const auto it = known.find(name);
    if (it == known.end() || header(r, "x-youtube-client-name") != it->second.first ||
        header(r, "x-youtube-client-version") != version ||
        header(r, "user-agent").rfind(it->second.second, 0) != 0)
        return {};
    return name;
}

/// The listing of a dubbed video (a generated track per dub, then the real one) or of one
/// whose first listed track is not in the video's own language.
std::string listing(const std::string& id, const std::string& base, const std::string& visitor)
{
    // Each track's baseUrl points back at this server's timedtext path, with the language and the
    // extra query appended; asr tracks also carry kind "asr".
    const auto track = [&](const std::string& lang, const std::string& more, bool asr)
    {
        nlohmann::json t = {{"baseUrl", base + "/api/timedtext?v=" + id + "&lang=" + lang + more},
                            {"languageCode", lang},
                            {"name", {{"simpleText", lang}}},
                            {"isTranslatable", true}};
        if (asr)
            t["kind"] = "asr";
        return t;
    };
    nlohmann::json tracks = nlohmann::json::array();
    nlohmann::json audio = nlohmann::json::array();
    // The dubbed video lists only generated tracks: two timing-optimized ones (en and fr) and then
    // a second en variant, so the English track wanted is the third.
    if (id == "DubbedVid01")
    {
        tracks = {track("en", "&kind=asr&variant=timing-optimized", true),
                  track("fr", "&kind=asr&variant=timing-optimized", true),
                  track("en", "&kind=asr&variant=gemini", true)};
    }
    else
    {
        // The first track is a manual zh-Hans track, but the audio track names index 1, the
        // English speech track, as its default.
        tracks = {track("zh-Hans", "", false), track("en", "&kind=asr", true)};
        audio = {{{"captionTrackIndices", {0, 1}}, {"defaultCaptionTrackIndex", 1}}};
    }
    nlohmann::json renderer = {{"captionTracks", tracks}};
    if (!audio.empty())
        renderer["audioTracks"] = audio;
    return nlohmann::json{{"responseContext", {{"visitorData", visitor}}},
                          {"playabilityStatus", {{"status", "OK"}}},
                          {"videoDetails", {{"videoId", id}}},
                          {"captions", {{"playerCaptionsTracklistRenderer", renderer}}}}
        .dump();
}

/// A cookie's value in a request's Cookie header; empty when it is not there.
std::string cookie_value(const Request& r, const std::string& name)
{
    // The leading "; " lets the first cookie match the same "; name=" pattern as the others and
    // keeps "XSAPISID" from matching "SAPISID".
    const std::string cookies = "; " + header(r, "cookie");
    const std::size_t at = cookies.find("; " + name + "=");
    if (at == std::string::npos)
        return {};
    // Skips "; ", the name and "=": for "a=1; SAPISID=xyz" the search string starts at 5, so start
    // is 5 + 7 + 3 = 15, and with no ';' after it the npos length takes the rest, "xyz".
    const std::size_t start = at + name.size() + 3;
    return cookies.substr(start, cookies.find(';', start) - start);
}

// OpenSSL's one-shot digest fills digest with size bytes (20 for SHA-1), and the loop writes two
// lower-case hex digits per byte, 40 characters in all.
std::string sha1_hex(const std::string& text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha1(), nullptr);
    std::ostringstream out;
    // The high nibble is written first, then the low one, so the byte 0xa5 becomes "a5".
    for (unsigned int i = 0; i < size; ++i)
        out << "0123456789abcdef"[digest[i] >> 4] << "0123456789abcdef"[digest[i] & 15];
    return out.str();
}

/// The signed-in TV request as the site takes it: the account's jar, the hash of its SAPISID
/// with the page's user session id, the page's visitor identity in the header only, the
/// page's signature timestamp.
Reply signed_in_player(const Request& r, const nlohmann::json& body, const std::string& base)
{
    // Checks the signed-in request against the page: the hash must be rebuilt from the page's
    // session id, the timestamp the client chose, the SAPISID cookie and the Origin header, and
    // the client must look like the TV app.
    const std::string auth = header(r, "authorization");
    const std::string origin = header(r, "origin");
    // The timestamp is the text between the first space and the first underscore: "SAPISIDHASH
    // 1700_abc_u" gives "1700", which is then used to recompute the whole expected value.
    const std::string ts = auth.substr(auth.find(' ') + 1, auth.find('_') - auth.find(' ') - 1);
    const std::string expected = "SAPISIDHASH " + ts + "_" +
                                 sha1_hex(std::string(VideoSite::kUserSessionId) + " " + ts + " " +
                                          cookie_value(r, "SAPISID") + " " + origin) +
                                 "_u";
    const nlohmann::json client = client_context(body);
    // The visitor id must arrive in the header and not in the body, a LOGIN_INFO cookie must be
    // present, and the signature timestamp must equal the page's value; a body without it counts
    // as 0 and fails.
    const bool coherent =
        header(r, "x-youtube-client-name") == "7" &&
        header(r, "user-agent").rfind("Mozilla/5.0 (SMART-TV", 0) == 0 &&
        !client.contains("visitorData") && header(r, "x-goog-visitor-id") == VideoSite::kVisitor &&
        header(r, "x-origin") == origin && !cookie_value(r, "LOGIN_INFO").empty() &&
        body["playbackContext"]["contentPlaybackContext"].value("signatureTimestamp", 0) == 20428;
    // An incoherent request and a wrong hash get the same 400 fixture, so a test cannot tell them
    // apart from the reply.
    if (!coherent || auth != expected)
        return json(fixture("service-replies/youtube/player_400.json"), 400);
    const std::string id = body.value("videoId", "");
    // This id needs a token even when signed in; the fixture's placeholder id is replaced by the
    // requested one.
    if (id == "SignedToken")
        return json(replace_all(
            replace_all(fixture("service-replies/youtube/player_xpe.json"), "{BASE}", base),
            "\"PotRequired\"", "\"" + id + "\""));
    // The signed-in path answers with the page's visitor data rather than the request's, and
    // renames the fixture's video to the requested id.
    std::string reply =
        replace_all(fixture("service-replies/youtube/player_ok.json"), "{BASE}", base);
    reply = replace_all(reply, "FAKEVISITOR", VideoSite::kVisitor);
    return json(replace_all(reply, "\"videoId\":\"GoodVideo01\"", "\"videoId\":\"" + id + "\""));
}

/// The lists the site holds: name, the prefix of its videos' ids, its length.
struct FakeList
{
    const char* id;
    const char* prefix;
    int length;
    bool old_shape; ///< the renderers of before June 2026
};
// Five lists: two playlists, one with the older renderers, a 1000-video list that takes ten pages
// of 100, PLblocksat003 whose fourth video player may refuse, and the channel's uploads list.
constexpr FakeList kPlaylists[] = {{"PLnew250videos", "Pn", 250, false},
                                   {"PLold120videos", "Po", 120, true},
                                   {"PL1000videos01", "Pk", 1000, false},
                                   {"PLblocksat003", "Pb", 6, false},
                                   {"UUfakechannel00000000001", "Cv", 75, false}};
constexpr const char* kChannel = "UCfakechannel00000000001";

// Pads the number to nine digits after the prefix: prefix "Pb" and 3 give "Pb000000003", the id
// player refuses while list_block is set.
std::string fake_video(const std::string& prefix, int n)
{
    std::string digits = std::to_string(n);
    return prefix + std::string(9 - digits.size(), '0') + digits;
}

/// One item of a list, in the shape of its time.
nlohmann::json list_item(const std::string& id, const std::string& shape, bool dead = false)
{
    // The older item shape carries title runs and isPlayable; a dead item is titled "[Deleted
    // video]" and not playable.
    if (shape == "playlistVideoRenderer")
    {
        nlohmann::json item = {{"videoId", id},
                               {"title", {{"runs", {{{"text", dead ? "[Deleted video]" : id}}}}}},
                               {"isPlayable", !dead}};
        return {{"playlistVideoRenderer", item}};
    }
    // Shorts items carry the id only inside the tap command, with an entityId made from a fixed
    // prefix and the id.
    if (shape == "shortsLockupViewModel")
        return {{"richItemRenderer",
                 {{"content",
                   {{"shortsLockupViewModel",
                     {{"entityId", "shorts-shelf-item-" + id},
                      {"onTap",
                       {{"innertubeCommand", {{"reelWatchEndpoint", {{"videoId", id}}}}}}}}}}}}}};
    // Any other shape is a lockup; "rich" wraps it in a richItemRenderer, and every other name
    // (such as "lockup") returns the bare lockup.
    nlohmann::json lockup = {
        {"lockupViewModel", {{"contentId", id}, {"contentType", "LOCKUP_CONTENT_TYPE_VIDEO"}}}};
    if (shape == "rich")
        return {{"richItemRenderer", {{"content", lockup}}}};
    return lockup;
}

/// The page of items [from, from + per) of a list of length, and the token of the next.
nlohmann::json list_items(const std::string& list, const std::string& prefix, int length, int from,
                          int per, const std::string& shape, bool old_tokens)
{
    nlohmann::json items = nlohmann::json::array();
    // Stops at the list's end, so the last page can be short: for length 250, per 100 and from 200
    // it makes items 200 to 249.
    for (int i = from; i < std::min(length, from + per); ++i)
    {
        // The old playlist keeps a deleted video at its fifth place, as the site does.
        const bool dead = old_tokens && i == 4;
        // Index 4 of a list with old tokens always becomes the unavailable video's id instead of
        // its generated one, so that list's ids skip the number 4.
        items.push_back(list_item(dead ? "Unavailabl1" : fake_video(prefix, i), shape, dead));
    }
    // A token is added only while items remain: for length 250 and per 100, from 100 adds
    // "tok:PLnew250videos:200", while from 200 adds none.
    if (from + per < length)
    {
        // The token holds the list name and the next start index after a colon; list_request
        // splits it back at the last colon.
        const std::string token = "tok:" + list + ":" + std::to_string(from + per);
        // The older lists use a continuationItemRenderer and the newer ones a
        // continuationItemViewModel, with the token at a different depth in each.
        if (old_tokens)
            items.push_back(
                {{"continuationItemRenderer",
                  {{"trigger", "CONTINUATION_TRIGGER_ON_ITEM_SHOWN"},
                   {"continuationEndpoint", {{"continuationCommand", {{"token", token}}}}}}}});
        else
            items.push_back(
                {{"continuationItemViewModel",
                  {{"continuationCommand",
                    {{"innertubeCommand", {{"continuationCommand", {{"token", token}}}}}}}}}});
    }
    return items;
}

// Every list reply gets the visitor data the sw.js_data page hands out, whatever the request
// carried.
nlohmann::json with_visitor(nlohmann::json reply)
{
    reply["responseContext"] = {{"visitorData", VideoSite::kSwVisitor}};
    return reply;
}

/// The site's list requests: resolve_url, browse and next, as their 2026 replies look.
Reply list_request(const Request& r)
{
    const nlohmann::json body = player_body(r);
    // A list request must claim the web client in the header and English in the body's hl;
    // anything else is refused before the path is looked at.
    if (header(r, "x-youtube-client-name") != "1" || body["context"]["client"]["hl"] != "en")
        return json(R"({"error":{"code":400,"status":"INVALID_ARGUMENT"}})", 400);
    if (r.path == "/youtubei/v1/navigation/resolve_url")
    {
        // The Arabic handle resolves to the same channel as @fakechannel, the legacy /c/ address
        // answers with a URL endpoint pointing at the handle instead of a browse id, and
        // watchlater0 resolves to a watch page with an empty id.
        const std::string url = body.value("url", "");
        const auto channel = [](const char* type, const std::string& id)
        {
            return json(nlohmann::json{
                {"endpoint",
                 {{"browseEndpoint", {{"browseId", id}}},
                  {"commandMetadata", {{"webCommandMetadata", {{"webPageType", type}}}}}}}}
                            .dump());
        };
        if (url == "https://www.youtube.com/@fakechannel" ||
            url == "https://www.youtube.com/@\u0642\u0646\u0627\u0629")
            return channel("WEB_PAGE_TYPE_CHANNEL", kChannel);
        if (url == "https://www.youtube.com/c/legacyname")
            return json(nlohmann::json{
                {"endpoint",
                 {{"urlEndpoint", {{"url", "https://www.youtube.com/@fakechannel"}}},
                  {"commandMetadata",
                   {{"webCommandMetadata", {{"webPageType", "WEB_PAGE_TYPE_UNKNOWN"}}}}}}}}
                            .dump());
        if (url == "https://www.youtube.com/watchlater0")
            return channel("WEB_PAGE_TYPE_WATCH", "");
        return json(R"({"error":{"code":404,"message":"Requested entity was not found.",)"
                    R"("status":"NOT_FOUND"}})",
                    404);
    }
    if (r.path == "/youtubei/v1/next")
    {
        // A mix: 25 items a page for ever, each page from the last item's index on.
        const std::string list = body.value("playlistId", "");
        // Without a playlistIndex the mix starts at 0; each page has 25 items and marks itself
        // infinite, so a client must stop on its own.
        const int from = body.value("playlistIndex", 0);
        nlohmann::json contents = nlohmann::json::array();
        // Each item's index is one more than its position, i + 1, so the next page can start from
        // the last item's index.
        for (int i = from; i < from + 25; ++i)
            contents.push_back({{"playlistPanelVideoRenderer",
                                 {{"videoId", fake_video("Mx", i)},
                                  {"navigationEndpoint",
                                   {{"watchEndpoint",
                                     {{"videoId", fake_video("Mx", i)},
                                      {"playlistId", list},
                                      {"index", i + 1},
                                      {"params", "OAE%3D"}}}}}}}});
        return json(
            with_visitor(
                {{"contents",
                  {{"twoColumnWatchNextResults",
                    {{"playlist", {{"playlist", {{"isInfinite", true}, {"contents", contents}}}}},
                     {"secondaryResults",
                      {{"secondaryResults",
                        {{"results", {list_item(fake_video("Rl", 1), "lockup")}}}}}}}}}}})
                .dump());
    }
    // browse: a continuation, a playlist or a channel's tab.
    std::string list, params = body.value("params", "");
    // A continuation takes the place of browseId and params; its index becomes the starting item.
    int from = 0;
    const std::string continuation = body.value("continuation", "");
    if (!continuation.empty())
    {
        // Uses the last colon so list names holding a colon parse too: "tok:tab:videos:30" gives
        // the list "tab:videos" and the start 30, after the 4 characters of "tok:".
        const std::size_t colon = continuation.rfind(':');
        list = continuation.substr(4, colon - 4);
        from = std::stoi(continuation.substr(colon + 1));
    }
    else
        list = body.value("browseId", "");
    const auto alert = [](const char* text)
    {
        return json(nlohmann::json{
            {"alerts",
             {{{"alertRenderer", {{"type", "ERROR"}, {"text", {{"simpleText", text}}}}}}}}}
                        .dump());
    };
    // These two ids are matched with their "VL" prefix, before it is removed, and answer with an
    // error alert instead of contents.
    if (list == "VLPLprivatelist")
        return alert("This playlist is private.");
    if (list == "VLPLmissinglist")
        return alert("The playlist does not exist.");
    // Removes a leading "VL", so "VLPLnew250videos" and "PLnew250videos" name the same list.
    if (list.rfind("VL", 0) == 0)
        list = list.substr(2);
    for (const auto& p : kPlaylists)
        if (list == p.id)
        {
            // Playlists page 100 at a time, and the older list gets both the older item shape and
            // the older continuation shape.
            const nlohmann::json items =
                list_items(list, p.prefix, p.length, from, 100,
                           p.old_shape ? "playlistVideoRenderer" : "lockup", p.old_shape);
            // A continuation gets only the appended items; the first page gets the whole tab
            // structure below.
            if (!continuation.empty())
                return json(
                    with_visitor(
                        {{"onResponseReceivedActions",
                          {{{"appendContinuationItemsAction", {{"continuationItems", items}}}}}}})
                        .dump());
            // The older list places its items under playlistVideoListRenderer, the newer ones
            // under itemSectionRenderer.
            const nlohmann::json section =
                p.old_shape ? nlohmann::json{{"playlistVideoListRenderer", {{"contents", items}}}}
                            : nlohmann::json{{"itemSectionRenderer", {{"contents", items}}}};
            return json(
                with_visitor(
                    {{"alerts",
                      {{{"alertRenderer",
                         {{"type", "INFO"},
                          {"text", {{"simpleText", "Unavailable videos are hidden"}}}}}}}},
                     {"contents",
                      {{"twoColumnBrowseResultsRenderer",
                        {{"tabs",
                          {{{"tabRenderer",
                             {{"selected", true},
                              {"content",
                               {{"sectionListRenderer", {{"contents", {section}}}}}}}}}}}}}}}})
                    .dump());
        }
    // The channel id and the "tab:" lists of its continuation tokens are answered here; the tab
    // comes from the token's list name, or else from params, with unknown params falling back to
    // "home".
    if (list == kChannel || list.rfind("tab:", 0) == 0)
    {
        // The tabs by their params: Videos 30 a page, Shorts 48, Live none (a message).
        const std::string tab = !continuation.empty()                      ? list.substr(4)
                                : params == "EgZ2aWRlb3PyBgQKAjoA"         ? "videos"
                                : params == "EgZzaG9ydHPyBgUKA5oBAA%3D%3D" ? "shorts"
                                : params == "EgdzdHJlYW1z8gYECgJ6AA%3D%3D" ? "streams"
                                                                           : "home";
        // The Videos tab pages 30 at a time over 75 items (starts 0, 30 and 60), Shorts 48 at a
        // time over 60 (starts 0 and 48), Live holds a single message, and Home stays empty.
        nlohmann::json items = nlohmann::json::array();
        if (tab == "videos")
            items = list_items("tab:videos", "Cv", 75, from, 30, "rich", false);
        else if (tab == "shorts")
            items = list_items("tab:shorts", "Cs", 60, from, 48, "shortsLockupViewModel", false);
        else if (tab == "streams")
            items = {{{"messageRenderer", {{"text", {{"simpleText", "No streams"}}}}}}};
        if (!continuation.empty())
            return json(
                with_visitor(
                    {{"onResponseReceivedActions",
                      {{{"appendContinuationItemsAction", {{"continuationItems", items}}}}}}})
                    .dump());
        // Every tab is always listed with its params, but only the selected tab carries content,
        // so a client must look up the params and browse again.
        nlohmann::json tabs = nlohmann::json::array();
        for (const auto& [title, p] : std::vector<std::pair<std::string, std::string>>{
                 {"Home", ""},
                 {"Videos", "EgZ2aWRlb3PyBgQKAjoA"},
                 {"Shorts", "EgZzaG9ydHPyBgUKA5oBAA%3D%3D"},
                 {"Live", "EgdzdHJlYW1z8gYECgJ6AA%3D%3D"}})
        {
            nlohmann::json t = {
                {"title", title},
                {"endpoint", {{"browseEndpoint", {{"browseId", kChannel}, {"params", p}}}}}};
            // Home never gets content, since its items are empty.
            if ((title == "Videos" && tab == "videos") || (title == "Shorts" && tab == "shorts") ||
                (title == "Live" && tab == "streams"))
                t["content"] = {{"richGridRenderer", {{"contents", items}}}};
            tabs.push_back({{"tabRenderer", t}});
        }
        return json(
            with_visitor({{"contents", {{"twoColumnBrowseResultsRenderer", {{"tabs", tabs}}}}}})
                .dump());
    }
    return json(R"({"error":{"code":400,"message":"Request contains an invalid argument.",)"
                R"("status":"INVALID_ARGUMENT"}})",
                400);
}

/// What the player says to client about the video asked for, as the site does in late 2026.
Reply player(const Request& r, const std::string& base, bool list_block)
{
    // Checks come in a fixed order: the signed-in TV path, account cookies, the key, the client
    // version, bot detection, then the per-id replies; a request that fails an earlier check never
    // reaches the later ones.
    const nlohmann::json body = player_body(r);
    const nlohmann::json context = client_context(body);
    const std::string id = body.value("videoId", "");
    // The TV client goes to the signed-in checks whatever else it carries.
    if (context.value("clientName", "") == "TVHTML5")
        return signed_in_player(r, body, base);
    // The claimed identity is kept here and only read by the later checks; the next test rejects
    // any LOGIN_INFO cookie first.
    const std::string client = coherent_client(r, context);
    // The phone and headset identities take no account cookies: IOS answers them with 400.
    if (!cookie_value(r, "LOGIN_INFO").empty())
        return json(fixture("service-replies/youtube/player_400.json"), 400);
    // A key parameter is optional, but when given it must be exactly this value.
    if (!r.param("key").empty() && r.param("key") != "FAKE_innertube_key-0123456789")
        return json(fixture("service-replies/youtube/player_400.json"), 400);
    const std::string visitor = context.value("visitorData", "");
    // Visitor data the site handed out, in the body and the header alike, and the consent
    // cookie; the watch page's cookies are not needed.
    const bool has_visitor = (visitor == VideoSite::kVisitor || visitor == VideoSite::kApiVisitor ||
                              visitor == VideoSite::kSwVisitor) &&
                             header(r, "x-goog-visitor-id") == visitor &&
                             header(r, "cookie").find("SOCS=CAI") != std::string::npos;
    // An old client version is refused with 400 before the bot checks, as is OldVisions1 asked by
    // the headset client.
    const std::string version = context.value("clientVersion", "");
    if (version == "1.0" || (id == "OldVisions1" && client == "VISIONOS"))
        return json(fixture("service-replies/youtube/player_400.json"), 400);
    // An incoherent identity or missing visitor proof gets the bot reply with status 200, so a
    // client must read the body to see it failed; BotUntilNew passes only with the visitor id from
    // the visitor_id request.
    if (client.empty() || !has_visitor || id == "BotCheck123" ||
        (id == "BotVisions1" && client == "VISIONOS") ||
        (id == "BotUntilNew" && visitor != VideoSite::kApiVisitor))
        return json(fixture("service-replies/youtube/player_bot.json"));
    // Only the headset client is told this video cannot be played; other clients continue to the
    // checks below.
    if (id == "ForKids0001" && client == "VISIONOS")
        return json(R"({"playabilityStatus":{"status":"UNPLAYABLE",
                        "reason":"This video cannot be played on this app"}})");
    // These ids return their recorded fixture whatever the client is, as long as it got past the
    // checks above.
    const std::map<std::string, std::string> fixed = {
        {"AgeLimited1", "player_age.json"},        {"Unavailabl1", "player_unavailable.json"},
        {"Unplayable1", "player_unplayable.json"}, {"NoCaptions1", "player_nocaptions.json"},
        {"RateLimit01", "player_try_later.json"},  {"CaptchaView", "player_captcha.json"}};
    if (const auto it = fixed.find(id); it != fixed.end())
        return json(fixture("service-replies/youtube/" + it->second));
    if (id == "ReloadPage1" && client == "VISIONOS")
        return json(fixture("service-replies/youtube/player_reload.json"));
    // Ids that need a token get the token fixture with the requested id in place of the fixture's
    // own; TokenOnly01 needs one only on the headset client.
    if (id == "PotRequired" || (id == "TokenOnly01" && client == "VISIONOS"))
        return json(replace_all(
            replace_all(fixture("service-replies/youtube/player_xpe.json"), "{BASE}", base),
            "\"PotRequired\"", "\"" + id + "\""));
    // A cut-off JSON body with status 200, for parser failures.
    if (id == "BadJson0001")
        return json("{\"playabilityStatus\":");
    // Pb000000003 is refused only while list_block is set, which the fake server process clears on
    // the line "unblock".
    if (id == "Throttled01" || (id == "Pb000000003" && list_block))
        return {429, "text/html", "<html>Too many</html>", Reply::Mode::Normal};
    // These two ids get a listing built here instead of the fixture.
    if (id == "DubbedVid01" || id == "ChineseFrst")
        return json(listing(id, base, visitor));
    // The normal reply fills the fixture with this server's origin and echoes the request's
    // visitor data.
    std::string reply =
        replace_all(fixture("service-replies/youtube/player_ok.json"), "{BASE}", base);
    reply = replace_all(reply, "FAKEVISITOR", visitor);
    // For Substitute1 on the headset client the fixture's own id is kept, so the reply is about a
    // different video from the one asked for.
    if (!(id == "Substitute1" && client == "VISIONOS"))
        reply = replace_all(reply, "\"videoId\":\"GoodVideo01\"", "\"videoId\":\"" + id + "\"");
    // These ids also rename the track URLs, so timedtext sees the id and can give its special
    // reply.
    if (id == "EmptyTrack1" || id == "Srv3Only001" || id == "RedirectOut" || id == "TlangRefuse")
        reply = replace_all(reply, "v=GoodVideo01", "v=" + id);
    // Moves every URL of the reply off this server onto a foreign host.
    if (id == "ForeignHost")
        reply = replace_all(reply, base, "https://evil.example");
    // Leaves the timedtext URLs without scheme and host.
    if (id == "RelativeUrl")
        reply = replace_all(reply, base + "/api", "/api");
    // Adds an exp parameter to the track URLs just before xoaf.
    if (id == "XpvTrack001")
        reply = replace_all(reply, "&xoaf=5", "&exp=xpv&xoaf=5");
    return json(reply);
}
} // namespace

// Like the translator, the handler applies the delay after choosing the reply, so a slowed site
// still answers its probe page at once.
VideoSite::VideoSite()
    : server(
          [this](const Request& r) -> Reply
          {
              Reply reply = answer(r);
              if (r.path != "/") // the probe page answers at once
                  reply.delay_ms = delay_ms.load();
              return reply;
          })
{
}

Reply VideoSite::answer(const Request& r) const
{
    // The origin is read per request and put into pages and redirects, so URLs in replies point
    // back at this same server.
    const std::string base = server.origin();
    if (r.path == "/")
        return {200, "text/html", "<html>videos</html>", Reply::Mode::Normal};
    if (r.path == "/watch")
    {
        const std::string v = r.param("v");
        const std::string cookie = header(r, "cookie");
        if (v == "CaptchaVid1")
            return page("watch_recaptcha.html");
        // The consent check is a substring search for "CONSENT=YES+" anywhere in the Cookie
        // header.
        const bool consented = cookie.find("CONSENT=YES+") != std::string::npos;
        // ConsentLoop returns the consent page even after consent, so a client that follows it
        // never reaches the watch page.
        if ((v == "ConsentVid1" && !consented) || v == "ConsentLoop")
            return page("watch_consent.html");
        // Same consent page, but its form points at a different consent path.
        if (v == "ConsentSave" && !consented)
        {
            Reply consent = page("watch_consent.html");
            consent.body =
                replace_all(consent.body, "consent.youtube.com/s\"", "consent.youtube.com/save\"");
            return consent;
        }
        // KeyedVideo gets the older watch page fixture; every other id gets the newer one.
        Reply watch = page(v == "KeyedVideo" ? "watch.html" : "watch_2026.html");
        // A signed-in session's page, unless the account's cookies were rotated away.
        const std::string login = cookie_value(r, "LOGIN_INFO");
        // Any LOGIN_INFO except "rotated" marks the page as signed in and adds the session id that
        // signed_in_player hashes, followed by "||".
        if (!login.empty() && login != "rotated")
            watch.body = replace_all(watch.body, "\"LOGGED_IN\":false",
                                     std::string("\"LOGGED_IN\":true,\"DATASYNC_ID\":\"") +
                                         kUserSessionId + "||\"");
        // "taken-back" still gets a signed-in page but also a Set-Cookie that clears LOGIN_INFO.
        if (login == "taken-back")
            watch.headers.push_back("Set-Cookie: LOGIN_INFO=; Path=/; Max-Age=0");
        // Removes the visitor data entry from the page, so a client must get visitor data
        // elsewhere.
        if (v == "NoVisitor01")
            watch.body =
                replace_all(watch.body, std::string("\"VISITOR_DATA\":\"") + kVisitor + "\",", "");
        // Adds the visitor data entry in front of the client name entry of the older page.
        if (v == "KeyedVideo")
            watch.body = replace_all(watch.body, "\"INNERTUBE_CONTEXT_CLIENT_NAME\"",
                                     std::string("\"VISITOR_DATA\":\"") + kVisitor +
                                         "\",\"INNERTUBE_CONTEXT_CLIENT_NAME\"");
        // Every watch page sets the visitor cookie, which timedtext later requires for translated
        // tracks.
        watch.headers.push_back(std::string("Set-Cookie: ") + kVisitorCookie +
                                "; Path=/; HttpOnly");
        return watch;
    }
    if (r.path == "/youtubei/v1/player")
        return player(r, base, list_block);
    if (r.path == "/youtubei/v1/navigation/resolve_url" || r.path == "/youtubei/v1/browse" ||
        r.path == "/youtubei/v1/next")
        return list_request(r);
    // The reply begins with ")]}'" and a line feed, which a reader must strip before parsing the
    // JSON.
    if (r.path == "/sw.js_data")
    {
        // A positional array; [0][2][0][0][3] is the caller's address, [13] the visitor data.
        nlohmann::json fields = nlohmann::json::array();
        // Each field starts as its own index, so only the fields set below hold strings.
        for (int i = 0; i < 17; ++i)
            fields.push_back(i);
        fields[3] = "127.0.0.1";
        fields[13] = kSwVisitor;
        fields[16] = "2.20261210.01.00";
        // The nesting puts fields at [0][2][0][0] of the array, the path the comment above gives.
        nlohmann::json data = {{"ServiceWorker", "x", {{fields}}}};
        // Moved keeps the "ServiceWorker" entry but replaces the array with an object holding the
        // visitor data under another key.
        if (sw_js == SwJs::Moved)
            data = {{"ServiceWorker", {{"moved", kSwVisitor}}}};
        if (sw_js == SwJs::Missing)
            return {404, "text/html", "<html>not found</html>", Reply::Mode::Normal};
        return {200, "application/json", ")]}'\n" + data.dump(), Reply::Mode::Normal};
    }
    // Only a POST gets the API visitor id; a GET falls through to 404.
    if (r.path == "/youtubei/v1/visitor_id" && r.method == "POST")
        return json(std::string(R"({"responseContext":{"visitorData":")") + kApiVisitor + R"("}})");
    // Checks come in order: empty track, the cookie rule for translations, the redirect, srv3, the
    // refused translation, dubbed timing, zh-Hans, de, any other translation, and then the default
    // track.
    if (r.path == "/api/timedtext")
    {
        // An empty 200 body, answered before any other timedtext rule.
        if (r.param("v") == "EmptyTrack1")
            return {200, "text/xml", "", Reply::Mode::Normal};
        // The site translates a track only for a caller with its cookies.
        if (!r.param("tlang").empty() &&
            header(r, "cookie").find(kVisitorCookie) == std::string::npos)
            return {429, "text/html", fixture("service-replies/google/sorry_429.html")};
        if (r.param("v") == "RedirectOut")
            return {
                302,
                "text/html",
                "",
                Reply::Mode::Normal,
                {"Location: http://127.0.0.2:" + std::to_string(server.port()) + "/api/timedtext"}};
        // The srv3 format is chosen by a plain substring search of the still-encoded query.
        if (r.query.find("fmt=srv3") != std::string::npos || r.param("v") == "Srv3Only001")
            return {200, "text/xml", fixture("service-replies/youtube/timedtext_srv3.xml"),
                    Reply::Mode::Normal};
        // This 429 is reached only by a caller that has the visitor cookie, since a caller without
        // it was refused above.
        if (!r.param("tlang").empty() && r.param("v") == "TlangRefuse")
            return {429, "text/html", fixture("service-replies/google/sorry_429.html")};
        // Several of these bodies use the three-argument Reply constructor, which leaves the mode
        // Normal.
        if (r.param("variant") == "timing-optimized")
            return {200, "text/xml",
                    "<transcript><text start=\"0\" dur=\"1\">dubbed timing</text></transcript>"};
        if (r.param("lang") == "zh-Hans")
            return {200, "text/xml",
                    "<transcript><text start=\"0\" dur=\"1\">中文字幕</text></transcript>"};
        // A German track returns the Arabic fixture, so the language of the text differs from the
        // language asked for.
        if (r.param("lang") == "de")
            return {200, "text/xml", fixture("service-replies/youtube/timedtext_srv1_ar.xml"),
                    Reply::Mode::Normal};
        // Any other translation returns one line tagged with the requested language in brackets.
        if (!r.param("tlang").empty())
            return {200, "text/xml",
                    "<transcript><text start=\"0.5\" dur=\"1\">[" + r.param("tlang") +
                        "] Hello</text></transcript>"};
        // Generated tracks get the same fixture, lower-cased and reworded at one line, with
        // durations 2.4 and 3.1 stretched to 5.5 and 4.44 so each cue overlaps the next.
        const bool generated = r.param("kind") == "asr";
        std::string xml = fixture("service-replies/youtube/timedtext_srv1.xml");
        if (generated) // speech recognition: lower case, each line rolling into the next
            xml = replace_all(
                replace_all(replace_all(xml, "Hello &amp;amp; welcome", "hello and welcome"),
                            "dur=\"2.4\"", "dur=\"5.5\""),
                "dur=\"3.1\"", "dur=\"4.44\"");
        return {200, "text/xml", xml, Reply::Mode::Normal};
    }
    return {404, "text/html", "<html>not found</html>", Reply::Mode::Normal};
}

vandrel::TranscriptSettings VideoSite::settings() const
{
    vandrel::TranscriptSettings s;
    s.origin = server.origin();
    s.cookie_domain = "127.0.0.1";
    s.timeout_ms = 2000;
    return s;
}

// Returns the clientName of each player request in arrival order, with an empty string for a body
// that has none.
std::vector<std::string> player_clients(const Server& server)
{
    std::vector<std::string> out;
    for (const auto& r : server.requests())
        if (r.path == "/youtubei/v1/player")
        {
            out.push_back(client_context(player_body(r)).value("clientName", ""));
        }
    return out;
}

// A service left out is pointed at a closed loopback port, so connecting to it fails at once
// instead of waiting for a timeout.
vandrel::ServiceSettings settings_for(const Translator* translator, const VideoSite* video,
                                      bool online)
{
    vandrel::ServiceSettings s;
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(closed_port());
    // The translation chain of a missing translator keeps its shapes but points each at the closed
    // port.
    if (translator)
        s.translate = translator->settings();
    else
        for (auto& shape : s.translate.chain)
            shape.endpoint = nowhere + "/translate_a/single";
    if (video)
        s.transcript = video->settings();
    else
        s.transcript.origin = nowhere;
    // The search engine and translation site probes share the translator's home page and fall back
    // to the closed port when online is false or there is no translator; the video probe is chosen
    // the same way from the site.
    const std::string page =
        online && translator ? translator->server.origin() + "/" : nowhere + "/";
    s.probe.search_engine_page = page;
    s.probe.translation_site = page;
    s.probe.video_site = online && video ? video->server.origin() + "/" : nowhere + "/";
    s.probe.timeout_ms = 2000;
    return s;
}

// All engine kinds share one server and are told apart by request path.
Engines::Engines() : server([this](const Request& r) { return answer(r); }) {}

// Every engine gets this server's origin as its URL; the key and model are the magic values answer
// reacts to.
vandrel::EngineSettings Engines::engine(vandrel::EngineKind kind, const std::string& key,
                                        const std::string& model) const
{
    vandrel::EngineSettings e;
    e.kind = kind;
    e.key = key;
    e.model = model;
    e.url = server.origin();
    return e;
}

vandrel::EngineSettings Engines::deepl(const std::string& key) const
{
    return engine(vandrel::EngineKind::DeepL, key, "");
}

vandrel::EngineSettings Engines::libretranslate(const std::string& key) const
{
    return engine(vandrel::EngineKind::LibreTranslate, key, "");
}

vandrel::EngineSettings Engines::ollama(const std::string& model) const
{
    return engine(vandrel::EngineKind::Ollama, "", model);
}

// Requests under /v2/ are handled as one engine, /languages and /translate as a second, /api/tags
// and /api/chat as a third; each error body is a JSON object with a single message or error field.
Reply Engines::answer(const Request& r) const
{
    // A body that is not JSON parses to a discarded value, which fails every is_object check
    // below.
    const auto body = nlohmann::json::parse(r.body, nullptr, false);
    const auto error = [](int status, const char* field, const std::string& text) {
        return json(nlohmann::json{{field, text}}.dump(), status);
    };
    if (r.path.rfind("/v2/", 0) == 0)
    {
        // Only the header authenticates since 2026.
        const std::string auth = header(r, "authorization");
        // The key is whatever follows the 15 characters of "DeepL-Auth-Key "; any other
        // Authorization header gives an empty key.
        const std::string key = auth.rfind("DeepL-Auth-Key ", 0) == 0 ? auth.substr(15) : "";
        // A key in the query is refused even when the header is valid.
        if (key.empty() || key == "refused-key-0002" ||
            r.query.find("auth_key") != std::string::npos)
            return error(403, "message", "Forbidden");
        if (key == "busy-key-0004")
            return error(429, "message", "Too many requests");
        // The language list comes before the quota check, so a quota-exhausted key can still list
        // languages but cannot translate.
        if (r.path == "/v2/languages")
            return json(
                R"([{"language":"AR","name":"Arabic"},{"language":"DE","name":"German"},)"
                R"j({"language":"EN-US","name":"English (American)"},)j"
                R"({"language":"FR","name":"French"},{"language":"ZH-HANS","name":"Chinese"}])");
        if (key == "quota-key-0003")
            return error(456, "message", "Quota exceeded");
        // At most 50 texts and a body of at most 128 KiB; larger requests get 400.
        if (r.path != "/v2/translate" || !body.is_object() || !body.contains("text") ||
            !body["text"].is_array() || body["text"].size() > 50 || r.body.size() > 128 * 1024)
            return error(400, "message", "Bad request");
        nlohmann::json out = nlohmann::json::array();
        for (const auto& t : body["text"])
        {
            // One unsupported text fails the whole batch, even after earlier texts were
            // translated.
            if (t == "BAD INPUT")
                return error(400, "message", "Value for 'text' not supported.");
            out.push_back(
                {{"detected_source_language", "EN"}, {"text", "deepl:" + t.get<std::string>()}});
        }
        return json(nlohmann::json{{"translations", out}}.dump());
    }
    if (r.path == "/languages")
        return json(R"([{"code":"ar","name":"Arabic","targets":["ar","en","sw"]},)"
                    R"({"code":"en","name":"English","targets":["ar","en","sw"]},)"
                    R"({"code":"sw","name":"Swahili","targets":["ar","en"]}])");
    if (r.path == "/translate")
    {
        // Key errors come before the body check, so a wrong key is reported even when q is
        // missing.
        const std::string key = body.is_object() ? body.value("api_key", "") : "";
        if (key == "wrong-key-01")
            return error(403, "error", "Invalid API key");
        if (key == "banned-key-02")
            return error(403, "error", "Too many request limits violations");
        if (!body.is_object() || !body.contains("q"))
            return error(400, "error", "Invalid request: missing q parameter");
        const std::string target = body.value("target", "");
        // Only the three codes in the language list are accepted as targets; a missing target is
        // the empty string and is refused.
        if (target != "ar" && target != "en" && target != "sw")
            return error(400, "error", target + " is not supported");
        nlohmann::json out = nlohmann::json::array();
        std::size_t characters = 0;
        // The output is built first and the total length checked after, so a request over 50,000
        // characters is refused whole.
        for (const auto& q : body["q"])
        {
            out.push_back("libre:" + q.get<std::string>());
            characters += q.get<std::string>().size();
        }
        if (characters > 50000)
            return error(400, "error", "Invalid request: request exceeds text limit");
        return json(nlohmann::json{{"translatedText", out}}.dump());
    }
    if (r.path == "/api/tags")
        return json(R"({"models":[{"name":"good-model:latest"},{"name":"line-dropper:latest"}]})");
    if (r.path == "/api/chat")
    {
        // Only the two models in the tag list are served; any other name, or a missing one, gets
        // 404.
        const std::string model = body.is_object() ? body.value("model", "") : "";
        if (model != "good-model" && model != "line-dropper")
            return error(404, "error", "model '" + model + "' not found");
        // The text follows the prompt's last blank line, one line each.
        const std::string prompt = body["messages"][0].value("content", "");
        // The text starts after the last blank line of the first message: for a prompt
        // "Rules\n\nA\nB" it is "A\nB".
        const std::string text = prompt.substr(prompt.rfind("\n\n") + 2);
        std::vector<std::string> lines;
        // Splits on every line feed, so a trailing line feed yields a last line holding only the
        // prefix.
        for (std::size_t start = 0;;)
        {
            const std::size_t end = text.find('\n', start);
            lines.push_back("ollama:" + text.substr(start, end - start));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        // Merges the second line into the first, dropping its 7-character "ollama:" prefix: A, B,
        // C come back as "ollama:A B" and "ollama:C", one line fewer than sent.
        if (model == "line-dropper" && lines.size() > 1)
        {
            lines[0] += " " + lines[1].substr(7);
            lines.erase(lines.begin() + 1);
        }
        // The reply starts with a reasoning block on its own line, which a client must strip
        // before counting lines.
        std::string answer = "<think>the user wants lines</think>\n";
        for (std::size_t i = 0; i < lines.size(); ++i)
            answer += (i ? "\n" : "") + lines[i];
        return json(nlohmann::json{
            {"model", model},
            {"message", {{"role", "assistant"}, {"content", answer}}},
            {"done", true},
            {"done_reason",
             "stop"}}.dump());
    }
    return error(404, "error", "not found");
}

} // namespace fake
