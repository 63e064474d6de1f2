/*
 * Turns a JSON settings text into ServiceSettings by starting from the defaults and overwriting
 * only the keys present, and turns settings back into JSON. A Reader wraps one JSON object
 * together with the dotted key path of its place, so every type check throws SettingsError naming
 * the full key. section and list descend into sub-objects and arrays with longer paths, and the
 * apply_ functions check each element's combined rules once its keys are read.
 * load_service_settings reads the file and falls back to the defaults on any failure; it then
 * reads the cookies file the settings name on its own and gathers warnings about secrets that
 * other users can read.
 */
#include "services/service_settings_file.h"

#include "common/text_file.h"
#include "services/transcript_parse.h"
#include "services/url.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace vandrel
{
namespace
{
using nlohmann::json;

// Gives an empty path when HOME is unset, so a "~/" cookies path then stays relative to the
// current directory.
std::filesystem::path home_for_cookies()
{
    const char* home = std::getenv("HOME");
    return home ? std::filesystem::path(home) : std::filesystem::path();
}

// Every settings error goes through here, so messages read "the key `a.b` must be ..." with what
// completing the sentence.
[[noreturn]] void wrong(const std::string& path, const char* what)
{
    throw SettingsError("the key `" + path + "` must be " + what);
}

/// Applies the members of one JSON object to a settings struct, naming each key by its
/// full path in errors.
class Reader
{
public:
    // A non-object is rejected at once, so every later find may assume an object; the top level
    // has an empty path and is shown as "(top level)".
    Reader(const json& object, std::string path) : object_(object), path_(std::move(path))
    {
        if (!object_.is_object())
            wrong(path_.empty() ? std::string("(top level)") : path_, "an object");
    }

    // Null when the key is absent; an absent key leaves its target untouched, which is how the
    // defaults survive.
    const json* find(const char* key) const
    {
        const auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }

    // Builds names such as "translate.engines[1].key"; a key at the top level gets no leading dot.
    std::string key_path(const char* key) const { return path_.empty() ? key : path_ + "." + key; }

    // A present key must hold a string; a JSON null is a wrong type, not an absent key.
    void string(const char* key, std::string& out) const
    {
        if (const json* v = find(key))
        {
            if (!v->is_string())
                wrong(key_path(key), "a string");
            out = v->get<std::string>();
        }
    }

    // The address is checked only when the file changed it, so an unchanged default is never
    // re-judged; an explicit empty string that replaces a non-empty default fails, because it has
    // no scheme.
    void url(const char* key, std::string& out) const
    {
        const std::string before = out;
        string(key, out);
        if (out != before && !is_allowed_service_url(out))
            wrong(key_path(key), "an https address (plain http only on the loopback addresses)");
    }

    // Only JSON unsigned integers above zero pass; negatives, fractions, strings and 0 are all
    // rejected.
    template <class Number> void positive(const char* key, Number& out) const
    {
        if (const json* v = find(key))
        {
            if (!v->is_number_unsigned() || v->get<unsigned long long>() == 0)
                wrong(key_path(key), "a positive whole number");
            out = static_cast<Number>(v->get<unsigned long long>());
        }
    }

    // Like positive, except that 0 is accepted.
    template <class Number> void whole(const char* key, Number& out) const
    {
        if (const json* v = find(key))
        {
            if (!v->is_number_unsigned())
                wrong(key_path(key), "a whole number");
            out = static_cast<Number>(v->get<unsigned long long>());
        }
    }

    /// Each element of the array under key, read by apply into a copy of the default at its
    /// place (or of fresh when the array is longer than the defaults).
    template <class T, class Apply>
    void list(const char* key, std::vector<T>& out, const T& fresh, Apply apply) const
    {
        const json* v = find(key);
        if (!v)
            return;
        // An empty array is refused, so the file can never empty a list.
        if (!v->is_array() || v->empty())
            wrong(key_path(key), "a non-empty array");
        std::vector<T> result;
        for (std::size_t i = 0; i < v->size(); ++i)
        {
            // Example: with two default engines and three elements in the file, elements 0 and 1
            // start from copies of the defaults and element 2 from fresh; with a single element,
            // the second default is dropped.
            T item = i < out.size() ? out[i] : fresh;
            // The index goes into the path so errors name the exact element; if apply throws, out
            // is untouched, because the result is moved in only at the end.
            apply(Reader((*v)[i], key_path(key) + "[" + std::to_string(i) + "]"), item);
            result.push_back(std::move(item));
        }
        out = std::move(result);
    }

    /// The sub-object under key, when present.
    template <class Apply> void section(const char* key, Apply apply) const
    {
        // A present key that is not an object throws from the Reader constructor.
        if (const json* v = find(key))
            apply(Reader(*v, key_path(key)));
    }

private:
    // A reference into the parsed document: a Reader must not outlive the json it reads.
    const json& object_;
    std::string path_;
};

/// The enum value that one of names spells, in the order of values.
template <class Enum>
void choice(const Reader& r, const char* key, Enum& out,
            std::initializer_list<std::pair<const char*, Enum>> names)
{
    // text starts as the name of the current value, so an absent key matches the default again and
    // returns it unchanged.
    std::string text;
    for (const auto& [name, value] : names)
        if (value == out)
            text = name;
    // A non-string is rejected here before any name is compared; names match exactly, case
    // included.
    r.string(key, text);
    for (const auto& [name, value] : names)
        if (text == name)
        {
            out = value;
            return;
        }
    // Builds the allowed list for the message, e.g. "GET" or "POST" for kMethods.
    std::string allowed;
    for (const auto& [name, value] : names)
        allowed += (allowed.empty() ? "\"" : " or \"") + std::string(name) + "\"";
    wrong(r.key_path(key), allowed.c_str());
}

// Each table serves both directions: choice reads names from it and name_of writes them, so an
// entry added here is accepted and written alike.
constexpr std::initializer_list<std::pair<const char*, ShapeMethod>> kMethods = {
    {"GET", ShapeMethod::Get}, {"POST", ShapeMethod::Post}};
constexpr std::initializer_list<std::pair<const char*, ShapeReply>> kReplies = {
    {"single", ShapeReply::Single}, {"t", ShapeReply::T}};
constexpr std::initializer_list<std::pair<const char*, EngineKind>> kEngines = {
    {"google", EngineKind::Google},
    {"deepl", EngineKind::DeepL},
    {"libretranslate", EngineKind::LibreTranslate},
    {"ollama", EngineKind::Ollama}};
constexpr std::initializer_list<std::pair<const char*, WatchPage>> kWatchPages = {
    {"when-needed", WatchPage::WhenNeeded}, {"always", WatchPage::Always}};
constexpr std::initializer_list<std::pair<const char*, RtlMarks>> kRtlMarks = {
    {"embedding", RtlMarks::Embedding}, {"mark", RtlMarks::Mark}, {"none", RtlMarks::None}};

// Returns an empty string for a value missing from the table.
template <class Enum>
const char* name_of(Enum value, std::initializer_list<std::pair<const char*, Enum>> names)
{
    for (const auto& [name, v] : names)
        if (v == value)
            return name;
    return "";
}

// The combined checks run after every key is read, so a shape is judged with its defaults filled
// in; a shape past the defaults starts from an empty endpoint and therefore must give one.
void apply_shape(const Reader& r, TranslateShape& s)
{
    r.string("name", s.name);
    choice(r, "method", s.method, kMethods);
    r.url("endpoint", s.endpoint);
    r.string("client", s.client);
    choice(r, "reply", s.reply, kReplies);
    r.whole("max_url", s.max_url);
    if (s.endpoint.empty())
        wrong(r.key_path("endpoint"), "given for a new shape");
    // translate_a/t answers a POST with a redirect to its block page.
    if (s.reply == ShapeReply::T && s.method == ShapeMethod::Post)
        wrong(r.key_path("method"), "\"GET\" for a shape whose reply is \"t\"");
}

// The fields each kind requires are checked after all keys are read, so a default engine switched
// to another kind by the file must bring that kind's key, url or model.
void apply_engine(const Reader& r, EngineSettings& e)
{
    choice(r, "engine", e.kind, kEngines);
    r.string("key", e.key);
    r.url("url", e.url);
    r.string("model", e.model);
    r.string("source", e.source);
    r.string("prompt", e.prompt);
    r.positive("batch_lines", e.batch_lines);
    if (e.kind == EngineKind::DeepL && e.key.empty())
        wrong(r.key_path("key"), "DeepL's key (an account's \"Authentication key\")");
    if (e.kind == EngineKind::LibreTranslate && e.url.empty())
        wrong(r.key_path("url"), "the LibreTranslate server's address");
    if (e.kind == EngineKind::Ollama && e.model.empty())
        wrong(r.key_path("model"), "the name of an installed model (ollama list)");
}

void apply_identity(const Reader& r, ClientIdentity& c)
{
    r.string("name", c.name);
    r.string("version", c.version);
    r.string("header_name", c.header_name);
    r.string("user_agent", c.user_agent);
    // fields is merged key by key into the existing object, so default fields the file does not
    // name stay; the values may be any JSON.
    if (const json* f = r.find("fields"))
    {
        if (!f->is_object())
            wrong(r.key_path("fields"), "an object");
        for (const auto& [key, value] : f->items())
            c.fields[key] = value;
    }
    // The message names only the name key, though a missing version also leads here.
    if (c.name.empty() || c.version.empty())
        wrong(r.key_path("name"), "given with its version for a new client");
}
// Writes every field of the identity, unlike the engine entries, which leave the key out.
nlohmann::ordered_json identity_json(const ClientIdentity& c)
{
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (const auto& [key, value] : c.fields.items())
        fields[key] = value;
    return {{"name", c.name},
            {"version", c.version},
            {"header_name", c.header_name},
            {"user_agent", c.user_agent},
            {"fields", fields}};
}
} // namespace

// Writes the same sections and keys that apply_service_settings reads, with each enum written by
// its table name.
nlohmann::ordered_json service_settings_to_json(const ServiceSettings& s)
{
    nlohmann::ordered_json chain = nlohmann::ordered_json::array();
    for (const auto& shape : s.translate.chain)
        chain.push_back({{"name", shape.name},
                         {"method", name_of(shape.method, kMethods)},
                         {"endpoint", shape.endpoint},
                         {"client", shape.client},
                         {"reply", name_of(shape.reply, kReplies)},
                         {"max_url", shape.max_url}});
    nlohmann::ordered_json clients = nlohmann::ordered_json::array();
    for (const auto& c : s.transcript.clients)
        clients.push_back(identity_json(c));
    // An engine entry carries its engine name, plus url and model when they are not empty; source,
    // prompt, batch_lines and the key are not written.
    nlohmann::ordered_json engines = nlohmann::ordered_json::array();
    for (const auto& e : s.translate.engines)
    {
        // Only what the user would write: a key is never written back.
        nlohmann::ordered_json engine = {{"engine", name_of(e.kind, kEngines)}};
        if (!e.url.empty())
            engine["url"] = e.url;
        if (!e.model.empty())
            engine["model"] = e.model;
        engines.push_back(engine);
    }
    // The nesting and key names here mirror those read by apply_service_settings.
    return {{"network", {{"proxy", s.network.proxy}}},
            {"probe",
             {{"search_engine_page", s.probe.search_engine_page},
              {"translation_site", s.probe.translation_site},
              {"video_site", s.probe.video_site},
              {"timeout_ms", s.probe.timeout_ms}}},
            {"translate",
             {{"engines", engines},
              {"chain", chain},
              {"user_agent", s.translate.user_agent},
              {"timeout_ms", s.translate.timeout_ms},
              {"max_reply_bytes", s.translate.max_reply_bytes},
              {"block_memory_s", s.translate.block_memory_s}}},
            {"transcript",
             {{"origin", s.transcript.origin},
              {"cookie_domain", s.transcript.cookie_domain},
              {"clients", clients},
              {"signed_in_client", identity_json(s.transcript.signed_in_client)},
              {"watch_page", name_of(s.transcript.watch_page, kWatchPages)},
              {"web_client_version", s.transcript.web_client_version},
              {"mix_length", s.transcript.mix_length},
              {"user_agent", s.transcript.user_agent},
              {"timeout_ms", s.transcript.timeout_ms},
              {"max_reply_bytes", s.transcript.max_reply_bytes},
              {"check_video_id", s.transcript.check_video_id},
              {"cookies_file", s.transcript.cookies_file}}},
            {"subtitles", {{"rtl_marks", name_of(s.subtitles.rtl_marks, kRtlMarks)}}}};
}

// Returns the name the settings file uses for the kind, e.g. "libretranslate".
const char* engine_name(EngineKind kind)
{
    return name_of(kind, kEngines);
}

// The name shown to the user; Google is the fall-through, so every kind returns text.
const char* engine_title(EngineKind kind)
{
    switch (kind)
    {
    case EngineKind::DeepL:
        return "DeepL";
    case EngineKind::LibreTranslate:
        return "LibreTranslate";
    case EngineKind::Ollama:
        return "Ollama";
    case EngineKind::Google:
        break;
    }
    return "Google";
}

// An explicit url wins; otherwise the kind decides, and LibreTranslate gets nothing here, which is
// why apply_engine requires its url.
std::string engine_url(const EngineSettings& e)
{
    if (!e.url.empty())
        return e.url;
    switch (e.kind)
    {
    case EngineKind::DeepL:
        // A key ending in ":fx" selects the first address; any other key, including one shorter
        // than three characters, selects the second.
        return e.key.size() >= 3 && e.key.compare(e.key.size() - 3, 3, ":fx") == 0
                   ? "https://api-free.deepl.com"
                   : "https://api.deepl.com";
    case EngineKind::Ollama:
        return "http://localhost:11434";
    case EngineKind::LibreTranslate:
    case EngineKind::Google:
        break;
    }
    return "";
}

// https is accepted outright; plain http only when the host without its port is localhost, [::1],
// four dot-separated digit groups beginning "127.", or this machine's own name.
bool is_allowed_service_url(std::string_view url)
{
    if (url.rfind("https://", 0) == 0)
        return true;
    if (url.rfind("http://", 0) != 0)
        return false;
    const std::string_view rest = url.substr(7);
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    // A bracketed IPv6 host keeps its brackets so it can equal "[::1]"; otherwise everything from
    // the first ':' on is the port.
    const auto without_port = [](std::string_view h)
    {
        if (!h.empty() && h.front() == '[')
            return h.substr(0, h.find(']') + 1);
        return h.substr(0, h.find(':'));
    };
    const std::string_view name = without_port(host);
    const bool dotted_digits = name.find_first_not_of("0123456789.") == std::string_view::npos &&
                               std::count(name.begin(), name.end(), '.') == 3;
    // This machine's own name reaches no other computer either.
    char own[256] = {};
    // One byte less than the buffer is passed, so the zeroed last byte keeps the name terminated;
    // a failed call or an empty name matches nothing, and only this comparison ignores case.
    const bool own_name = ::gethostname(own, sizeof own - 1) == 0 && own[0] &&
                          strcasecmp(std::string(name).c_str(), own) == 0;
    return name == "localhost" || name == "[::1]" ||
           (name.rfind("127.", 0) == 0 && dotted_digits) || own_name;
}

ServiceSettings apply_service_settings(const ServiceSettings& defaults, std::string_view json_text)
{
    json doc;
    try
    {
        doc = json::parse(json_text.begin(), json_text.end());
    }
    catch (const json::exception& e)
    {
        // Every parser exception becomes a SettingsError that carries the parser's message.
        throw SettingsError(std::string("not valid UTF-8 JSON: ") + e.what());
    }
    // Works on a copy, so a throw part-way through leaves the caller's defaults untouched; the
    // order of the sections only decides which error is reported first.
    ServiceSettings s = defaults;
    // Rejects a document whose top level is not an object; unknown keys at any level are never
    // looked at.
    const Reader top(doc, "");
    top.section("network",
                [&](const Reader& r)
                {
                    r.string("proxy", s.network.proxy);
                    // An explicitly empty proxy is accepted and kept.
                    if (!s.network.proxy.empty() && !is_allowed_proxy(s.network.proxy))
                        wrong(r.key_path("proxy"),
                              "an http://, https:// or socks5h:// address, or empty");
                });
    top.section("probe",
                [&](const Reader& r)
                {
                    r.url("search_engine_page", s.probe.search_engine_page);
                    r.url("translation_site", s.probe.translation_site);
                    r.url("video_site", s.probe.video_site);
                    r.positive("timeout_ms", s.probe.timeout_ms);
                });
    top.section("translate",
                [&](const Reader& r)
                {
                    r.list("engines", s.translate.engines, EngineSettings{}, apply_engine);
                    r.list("chain", s.translate.chain, TranslateShape{}, apply_shape);
                    r.string("user_agent", s.translate.user_agent);
                    r.positive("timeout_ms", s.translate.timeout_ms);
                    r.positive("max_reply_bytes", s.translate.max_reply_bytes);
                    r.whole("block_memory_s", s.translate.block_memory_s);
                });
    top.section("transcript",
                [&](const Reader& r)
                {
                    r.url("origin", s.transcript.origin);
                    r.string("cookie_domain", s.transcript.cookie_domain);
                    r.list("clients", s.transcript.clients, ClientIdentity{}, apply_identity);
                    // signed_in_client is one identity merged into the default, not a list, so
                    // apply_identity's name and version check applies to the merged result.
                    r.section("signed_in_client", [&](const Reader& c)
                              { apply_identity(c, s.transcript.signed_in_client); });
                    choice(r, "watch_page", s.transcript.watch_page, kWatchPages);
                    r.string("web_client_version", s.transcript.web_client_version);
                    r.positive("mix_length", s.transcript.mix_length);
                    r.string("user_agent", s.transcript.user_agent);
                    r.positive("timeout_ms", s.transcript.timeout_ms);
                    r.positive("max_reply_bytes", s.transcript.max_reply_bytes);
                    r.string("check_video_id", s.transcript.check_video_id);
                    r.string("cookies_file", s.transcript.cookies_file);
                });
    top.section("subtitles",
                [&](const Reader& r) { choice(r, "rtl_marks", s.subtitles.rtl_marks, kRtlMarks); });
    return s;
}

bool is_allowed_proxy(std::string_view url)
{
    for (const char* scheme : {"http://", "https://", "socks5h://"})
        if (url.rfind(scheme, 0) == 0 && url.size() > std::strlen(scheme))
            return true;
    return false;
}

std::vector<std::string> read_cookies_file(const std::filesystem::path& file)
{
    // A browser's export of one site's cookies is a few kilobytes.
    constexpr std::size_t kMaxBytes = 1 << 20;
    std::string text;
    try
    {
        // One byte over the limit is asked for, so the size check below can tell a file that is
        // too long from one of exactly 1 MiB.
        text = read_file(file, kMaxBytes + 1);
    }
    catch (const std::exception& e)
    {
        // Read failures keep their message but become SettingsError, which load_service_settings
        // catches for the cookies file alone.
        throw SettingsError(std::string("the cookies file cannot be read: ") + e.what());
    }
    if (text.size() > kMaxBytes)
        throw SettingsError("the cookies file " + file.string() + " is larger than 1 MiB");
    std::vector<std::string> lines;
    // A UTF-8 byte-order mark is skipped; number counts every line from 1, skipped lines included,
    // for the error message.
    std::size_t start = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0, number = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // start moves past the newline; a last line without one ends the loop at text.size().
        start = end + 1;
        ++number;
        // Lines of a CRLF file lose their '\r'.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // "#HttpOnly_" starts a cookie of its own; any other "#" a comment.
        if (line.empty() || (line[0] == '#' && line.rfind("#HttpOnly_", 0) != 0))
            continue;
        // Seven fields mean exactly six tabs; only the line number goes into the message, never
        // the line's text.
        if (std::count(line.begin(), line.end(), '\t') != 6)
            throw SettingsError("the cookies file " + file.string() +
                                " is not in the Netscape "
                                "format (line " +
                                std::to_string(number) + ")");
        // Python's MozillaCookieJar writes a session cookie with an empty expiry; libcurl
        // reads 0 as one.
        std::size_t tab = 0;
        // After four steps tab indexes the fifth field, the expiry, and the six tabs guarantee
        // each find succeeds. Example: "d\tTRUE\t/\tFALSE\t\tn\tv" becomes
        // "d\tTRUE\t/\tFALSE\t0\tn\tv".
        for (int field = 0; field < 4; ++field)
            tab = line.find('\t', tab) + 1;
        if (line[tab] == '\t')
            line.insert(tab, "0");
        lines.push_back(std::move(line));
    }
    return lines;
}

SettingsLoad load_service_settings(const std::filesystem::path& file,
                                   const ServiceSettings& defaults)
{
    // Starts from the defaults with no messages set.
    SettingsLoad out{defaults, std::nullopt, std::nullopt, std::nullopt};
    std::error_code ec;
    // A missing file, or one whose existence cannot be checked, gives the defaults with no error.
    if (!std::filesystem::exists(file, ec))
        return out;
    try
    {
        // Far above any real settings file; a bigger one is not ours.
        constexpr std::size_t kMaxBytes = 1 << 20;
        const std::string text = read_file(file, kMaxBytes + 1);
        if (text.size() > kMaxBytes)
            throw SettingsError("the file is larger than 1 MiB");
        out.settings = apply_service_settings(defaults, text);
    }
    catch (const std::exception& e)
    {
        // Any exception, not only SettingsError, resets the settings to the defaults and records
        // its text; the cookies file is then not read.
        out.settings = defaults;
        out.error = e.what();
        return out;
    }
    // A key is as much a secret as the cookies.
    const auto& engines = out.settings.translate.engines;
    struct stat own
    {
    };
    // Warns only when at least one engine holds a key and the file is readable by its group or by
    // others; a failing stat adds nothing.
    if (std::any_of(engines.begin(), engines.end(),
                    [](const EngineSettings& e) { return !e.key.empty(); }) &&
        ::stat(file.c_str(), &own) == 0 && (own.st_mode & (S_IRGRP | S_IROTH)))
        out.secrets_warning = "the settings file " + file.string() +
                              " holds a translation engine's key and can be read by other users "
                              "of this computer: make it private with chmod 600 " +
                              file.string();
    // The cookies file apart: without it the rest of the settings still hold.
    std::string& cookies = out.settings.transcript.cookies_file;
    if (!cookies.empty())
    {
        std::filesystem::path path = std::filesystem::u8path(cookies);
        // "~/" is taken from HOME; any other relative path is taken from the settings file's
        // directory, not from the working directory.
        if (cookies.rfind("~/", 0) == 0)
            path = home_for_cookies() / std::filesystem::u8path(cookies.substr(2));
        else if (path.is_relative())
            path = file.parent_path() / path;
        try
        {
            // The lines are stored before the permission check, so a file that is readable by
            // others is still used, only warned about.
            out.settings.transcript.cookie_lines = read_cookies_file(path);
            std::vector<std::string> notes;
            struct stat info
            {
            };
            if (::stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IRGRP | S_IROTH)))
                notes.push_back("the cookies file " + path.string() +
                                " can be read by other users of this computer, and it is a key "
                                "to your account: make it private with chmod 600 " +
                                path.string());
            // Whether the user is signed in is judged only from cookies whose domain covers the
            // host of the configured origin.
            if (!is_signed_in(cookies_for_host(out.settings.transcript.cookie_lines,
                                               url_host(out.settings.transcript.origin))))
                notes.push_back("the cookies file holds no signed-in session of the video "
                                "site; the site is asked as a guest");
            // Each note is joined to any key warning with "; ", giving a single message.
            for (const auto& note : notes)
                out.secrets_warning =
                    out.secrets_warning ? *out.secrets_warning + "; " + note : note;
        }
        catch (const SettingsError& e)
        {
            // The cookies problem is kept apart from error; clearing cookies_file marks the
            // cookies unused while the rest of the settings stay.
            out.cookies_error = e.what();
            cookies.clear();
        }
    }
    return out;
}

} // namespace vandrel
