#pragma once
/// Addresses and limits of everything the program reaches over the network, in one place.
/// Neither service documents these endpoints, so each is a setting with a default; the
/// tests point them at fake services on 127.0.0.1.

#include <cstddef>
#include <string>

namespace vandrel
{

constexpr std::size_t kMaxReplyBytes = 16 * 1024 * 1024;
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

struct TranslateSettings
{
    std::string endpoint = "https://translate.googleapis.com/translate_a/single";
    std::string client = "gtx";
    /// Tried once when the main endpoint answers with a block page.
    std::string fallback_endpoint = "https://clients5.google.com/translate_a/t";
    std::string fallback_client = "dict-chrome-ex";
    /// Longer fallback URLs are refused by the service, so such texts skip the fallback.
    std::size_t fallback_max_url = 2000;
    std::string user_agent = kBrowserUserAgent;
    long timeout_ms = kServiceTimeoutMs;
    std::size_t max_reply_bytes = kMaxReplyBytes;
};

struct TranscriptSettings
{
    /// Scheme and host of the video site; every transcript request goes there.
    std::string origin = "https://www.youtube.com";
    std::string client_name = "ANDROID";
    /// Old client versions are refused with HTTP 400.
    std::string client_version = "21.02.35";
    std::string user_agent = kBrowserUserAgent;
    long timeout_ms = kServiceTimeoutMs;
    std::size_t max_reply_bytes = kMaxReplyBytes;
};

struct ServiceSettings
{
    ProbeSettings probe;
    TranslateSettings translate;
    TranscriptSettings transcript;
};

} // namespace vandrel
