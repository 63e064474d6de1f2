#pragma once
/// Addresses, client identities and limits of everything the program reaches over the
/// network, in one place. Neither service documents these endpoints, so each is a setting
/// with a default that ressources/services.json may override; the tests point them at fake
/// services on 127.0.0.1.

#include "formats/rtl_marks.h"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vandrel
{

/// What an honest reply can come to: a translation of 5000 characters is some tens of
/// kilobytes; a player reply, a watch page or a three-hour track a few megabytes.
constexpr std::size_t kMaxTranslationReplyBytes = 2 * 1024 * 1024;
constexpr std::size_t kMaxTranscriptReplyBytes = 8 * 1024 * 1024;
constexpr long kServiceTimeoutMs = 20000;
constexpr const char* kBrowserUserAgent =
    "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/142.0.0.0 Safari/537.36";

/// The pages that the tool windows probe before going online.
struct ProbeSettings
{
    std::string search_engine_page = "https://www.google.com/";
    std::string translation_site = "https://translate.google.com/";
    std::string video_site = "https://www.youtube.com/";
    long timeout_ms = 5000;
};

/// How a shape sends the text: in a form body (POST) or in the address (GET).
enum class ShapeMethod
{
    Get,
    Post
};

/// The reply a shape gets: translate_a/single's nested array, or translate_a/t's
/// [["text","sl"]].
enum class ShapeReply
{
    Single,
    T
};

/// One way of asking the translation service; the client walks a chain of them.
struct TranslateShape
{
    std::string name;
    ShapeMethod method = ShapeMethod::Post;
    std::string endpoint;
    std::string client;
    ShapeReply reply = ShapeReply::Single;
    /// Texts whose encoded address would be longer skip this shape; 0 means no limit.
    std::size_t max_url = 0;
};

/// A translation engine besides Google's keyless endpoints.
enum class EngineKind
{
    Google,         ///< the chain of shapes below
    DeepL,          ///< with the user's key
    LibreTranslate, ///< a server the user names
    Ollama          ///< a local model
};

struct EngineSettings
{
    EngineKind kind = EngineKind::Google;
    /// DeepL's or LibreTranslate's key; never printed, logged or written back.
    std::string key;
    /// LibreTranslate's or Ollama's address; DeepL's follows from its key unless given.
    std::string url;
    std::string model;  ///< Ollama's model
    std::string source; ///< Ollama's source language code, when known; empty: unnamed
    /// Ollama's prompt; empty for the default ({SOURCE_LANG}, {TARGET_LANG}, {N}, {TEXT}…).
    std::string prompt;
    /// How many lines go to Ollama in one request (its answer's lines are counted).
    std::size_t batch_lines = 20;
};

/// The engine's name in settings and messages: "google", "deepl", "libretranslate", "ollama".
const char* engine_name(EngineKind kind);

/// The engine's name as its makers write it: "Google", "DeepL", "LibreTranslate", "Ollama".
const char* engine_title(EngineKind kind);

/// The address an engine is asked at: url, else the engine's default (DeepL's host by its
/// key: api-free for a key ending ":fx").
std::string engine_url(const EngineSettings& engine);

struct TranslateSettings
{
    /// Asked in order: the next only when one is blocked, out of quota, refuses its key or
    /// cannot be reached.
    std::vector<EngineSettings> engines = {EngineSettings{}};
    /// Tried in order; only a block reply moves on to the next shape. translate_a/t comes
    /// last and only by GET: it drops line breaks, and a POST there is sent to a block page.
    std::vector<TranslateShape> chain = {
        {"single dict-chrome-ex", ShapeMethod::Post,
         "https://translate.googleapis.com/translate_a/single", "dict-chrome-ex",
         ShapeReply::Single, 0},
        {"single at", ShapeMethod::Post, "https://translate.googleapis.com/translate_a/single",
         "at", ShapeReply::Single, 0},
        {"single gtx", ShapeMethod::Post, "https://translate.googleapis.com/translate_a/single",
         "gtx", ShapeReply::Single, 0},
        {"t dict-chrome-ex", ShapeMethod::Get, "https://clients5.google.com/translate_a/t",
         "dict-chrome-ex", ShapeReply::T, 2000},
    };
    std::string user_agent = kBrowserUserAgent;
    long timeout_ms = kServiceTimeoutMs;
    std::size_t max_reply_bytes = kMaxTranslationReplyBytes;
    /// How long a shape that was blocked is skipped; blocks come and go.
    long block_memory_s = 600;
};

/// An app identity for the player request: what it says in its context and headers.
struct ClientIdentity
{
    std::string name;        ///< context.client.clientName
    std::string version;     ///< context.client.clientVersion; old ones are refused with 400
    std::string header_name; ///< X-YouTube-Client-Name
    std::string user_agent;
    /// Further context.client fields (device, OS, language).
    nlohmann::json fields = nlohmann::json::object();
};

/// VISIONOS lists tracks without a token but refuses videos made for kids, so ANDROID and
/// IOS follow it.
inline std::vector<ClientIdentity> default_client_identities()
{
    return {
        {"VISIONOS",
         "1.02",
         "101",
         "Mozilla/5.0 (Macintosh; Intel Mac OS X 15_7_3) AppleWebKit/605.1.15 (KHTML, like "
         "Gecko) Version/26.0 Safari/605.1.15",
         {{"deviceMake", "Apple"},
          {"deviceModel", "RealityDevice17,1"},
          {"osName", "visionOS"},
          {"osVersion", "26.5.23O471"},
          {"hl", "en"},
          {"timeZone", "UTC"},
          {"utcOffsetMinutes", 0}}},
        {"ANDROID",
         "21.26.364",
         "3",
         "com.google.android.youtube/21.26.364 (Linux; U; Android 11) gzip",
         {{"androidSdkVersion", 30},
          {"osName", "Android"},
          {"osVersion", "11"},
          {"hl", "en"},
          {"timeZone", "UTC"},
          {"utcOffsetMinutes", 0}}},
        {"IOS",
         "21.26.4",
         "5",
         "com.google.ios.youtube/21.26.4 (iPhone16,2; U; CPU iOS 18_3_2 like Mac OS X;)",
         {{"deviceMake", "Apple"},
          {"deviceModel", "iPhone16,2"},
          {"osName", "iPhone"},
          {"osVersion", "18.3.2.22D82"},
          {"hl", "en"},
          {"timeZone", "UTC"},
          {"utcOffsetMinutes", 0}}},
    };
}

/// The identity of the one player request made signed in with the user's cookies: a TV,
/// which takes an account's cookies where the phone identities refuse them.
inline ClientIdentity default_signed_in_identity()
{
    return {"TVHTML5",
            "5.20260707",
            "7",
            "Mozilla/5.0 (SMART-TV; Linux; Tizen 2.4.0) AppleWebKit/538.1 (KHTML, like Gecko) "
            "Version/2.4.0 TV Safari/538.1",
            {{"deviceMake", "Samsung"},
             {"deviceModel", "UKS9800"},
             {"osName", "Tizen"},
             {"osVersion", "2.4.0"},
             {"hl", "en"},
             {"timeZone", "UTC"},
             {"utcOffsetMinutes", 0}}};
}

/// When the transcript client asks for the watch page (about 500 KB) of a video.
enum class WatchPage
{
    /// Only where nothing else will do: a signed-in cookies file, the site's own translation
    /// of a track. Otherwise visitor data once a run, then the player and the track alone.
    WhenNeeded,
    Always ///< before every player request, as browsers do
};

struct TranscriptSettings
{
    /// Scheme and host of the video site; every transcript request goes there.
    std::string origin = "https://www.youtube.com";
    /// The domain the consent cookie is set for, so that every host of the site sees it.
    std::string cookie_domain = ".youtube.com";
    /// Tried in order, the next only when the site turned the previous one away.
    std::vector<ClientIdentity> clients = default_client_identities();
    /// The agent of the watch page request.
    std::string user_agent = kBrowserUserAgent;
    long timeout_ms = kServiceTimeoutMs;
    std::size_t max_reply_bytes = kMaxTranscriptReplyBytes;
    /// A public video with captions, fetched by --check-services.
    std::string check_video_id = "jNQXAC9IVRw";
    /// A cookies file in the Netscape format (a browser's export), relative to the settings
    /// file's folder or absolute; empty for none. It is a key to the user's account.
    std::string cookies_file;
    /// Its lines, read at start-up; never written anywhere. They go only with the signed-in
    /// route's requests, never with a guest identity's.
    std::vector<std::string> cookie_lines;
    /// The identity of the signed-in route's player request.
    ClientIdentity signed_in_client = default_signed_in_identity();
    WatchPage watch_page = WatchPage::WhenNeeded;
    /// The WEB client version of list requests (playlists, channels, mixes).
    std::string web_client_version = "2.20260708.00.00";
    /// How many videos of a mix, which never ends, when --max says nothing.
    std::size_t mix_length = 25;
};

/// How the program reaches the network.
struct NetworkSettings
{
    /// An http://, https:// or socks5h:// proxy for every request; empty for libcurl's usual
    /// environment variables.
    std::string proxy;
};

/// How subtitle files are written.
struct SubtitleSettings
{
    /// The marks around right-to-left lines of SubRip and WebVTT files.
    RtlMarks rtl_marks = RtlMarks::Embedding;
};

struct ServiceSettings
{
    NetworkSettings network;
    ProbeSettings probe;
    TranslateSettings translate;
    TranscriptSettings transcript;
    SubtitleSettings subtitles;
};

} // namespace vandrel
