#pragma once
/// Fake translation and video services on 127.0.0.1 that answer as the real ones do in late
/// 2026, with the recorded replies of tests/fixtures/service-replies.

#include "fakes/fake_http.h"
#include "services/service_settings.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace fake
{

/// translate_a/single (by POST or GET, per client id), clients5's translate_a/t and a probe
/// page (/).
class Translator
{
public:
    enum class Mode
    {
        Normal,       ///< translates "text" into "<tl>:text", one segment per line
        NullSegment,  ///< adds a transliteration row with a null translation
        TranslitOnly, ///< transliteration rows alone, every translation null
        LoseLine,     ///< a text of several lines comes back one line short
        Blocked,      ///< 429 "Sorry..." page for every client of /single; /t answers
        Automated,    ///< 403 "automated queries" page (in capitals) for every client of /single
        BlockedBoth,  ///< /t is blocked too
        Html200,      ///< an HTML page with status 200
        BadRequest,   ///< 400
        ServerError,  ///< 500
        Huge,         ///< a body of 2 MiB
        Bloated,      ///< a valid reply of 900 kB, whatever the text
        Silent,       ///< never answers
        RedirectAway, ///< 307 to another host
        SorryRedirect ///< 302 to the block page, www.google.com/sorry/index, for /single
    };

    Translator();
    std::atomic<Mode> mode{Mode::Normal};
    /// Client ids that /single answers with the block page; gtx, as in late 2026.
    void set_blocked_clients(std::set<std::string> ids);
    /// Every reply of the service waits this long.
    std::atomic<int> delay_ms{0};
    /// The next this many requests of /single or /t are answered with the block page.
    mutable std::atomic<int> block_next{0};
    Server server;

    /// Settings that point the client's whole chain at this fake.
    vandrel::TranslateSettings settings() const;

    /// What the fake answers for text into tl in Normal mode.
    static std::string translation_of(const std::string& text, const std::string& tl);

private:
    Reply answer(const Request& r, Mode m) const;
    bool is_blocked(const std::string& client) const;
    mutable std::mutex mutex_;
    std::set<std::string> blocked_{"gtx"};
};

/// The video site: watch page (with its visitor identity and cookie), player, caption
/// tracks and a home page. The player answers only a coherent client that carries the
/// visitor identity; some video ids fail for some clients only.
class VideoSite
{
public:
    VideoSite();
    /// Every reply waits this long.
    std::atomic<int> delay_ms{0};
    /// How sw.js_data answers: with the visitor data where clients read it, elsewhere in
    /// the reply, or not at all (404).
    enum class SwJs
    {
        Good,
        Moved,
        Missing
    };
    std::atomic<SwJs> sw_js{SwJs::Good};
    /// The fourth video of the playlist PLblocksat003 is answered 429 while this holds.
    std::atomic<bool> list_block{true};
    Server server;
    vandrel::TranscriptSettings settings() const;

    static constexpr const char* kVisitor =
        "CgtGYWtlVmlzaXRvcijA5LDKBjyjNHLX--F6ASk4kzLmBfuga8uAsrbAJ64tlZPqSJ4MvLrs2C7M_zvZ-8uE1_UMckIZNNvwSPZ1PunwgM2d9c3dZ5aJBBBM6vq4ZoX47v7eEZSi6jLghOdd2fUgiP-9MWPSSuYHLwDnKmV-PRaJtk8CoPtFcvJDlCvVUUWc0sdMZMAHNsclGrG0DQ3zp5vmpj7-7ldOad6s6ncjzBFkWBcY52D3CkJvRlJfx4vZ1CjEnF-wWYbt_tST71qm9uM9jDBtdgIv6KnQXQ20ULRuOI9tlolDM4cx31c2HrZeNqCNIJWhUoWDIAfSg9QHHTF4C54-MLOh6RPOoW7s2j2_gMeVth3fDJCplD6Y1aMKr2UcOVM-PBNAtZoO2UC21MTBetdwQF0Oy4JLdAsIjfXVh6FGLVsTh66iHAV88B1xTcy4d42vZr-36-ryn2BR0k74ArXRE1grmb6HRjMJb50WycJQNStIx6qFnhVhU5WXkrZExmAE9di2Vw9boUpTDjsBvyC8mm5Of0A2p_g2JcM%3D";
    /// What the site's own visitor_id request hands out.
    static constexpr const char* kApiVisitor =
        "CgtBcGlWaXNpdG9yMSjA5LDKBqVNyhglMLsdbRMs3tYjey7ZHj9yH8sZcRdElNZJPJ1cNGC-MSAeaf7aoO7ouZl_XHwpmf2v5ZMlPNZUr0361xQnoK6z_ukjL4ryIR-e5JHFsQvstVY7_B5vk0J-y8j-KVXlzY5G3I7Ut8J2TSpaTXZ3BvhdhpACSta9o0Ab6cjLzMk19s0fYSJq4VM4rho0AE0zug0kasBMgbG68j47-e71958rSTSvh_VSC2m5Sw2YLoW7VbZyqHJjes10Zvy2Dg6P8YRjsOSyuilwNHTwZKxo9wD1sCs9xmb0W96qLMrtzStRV0EOTe5K8rNPQwoHNEfeY2wOgGyVe6aE1kMfterXQk0J4V0CTFhI8j0fpvc2HX9hjRUy5w4g4qZmjef0foRn5UbVPsjioSV72yVsmz5Pu0mBRu9wMMv5U3JS3M6t12S2oy-7Ca3q4QnEqZcgOXU1K4eLFFyKQtiEz0z9py2OHV3ZJYkILYUqcSKHPugFrdWJQhZ6OFKGGVxnn5xplORbirEJgBIHCWHzfeQ23f3JnW51r2VHz7EbQg%3D%3D";
    static constexpr const char* kVisitorCookie = "VISITOR_INFO1_LIVE=FakeVisitorCookie";
    /// What sw.js_data hands out, beside the caller's address.
    static constexpr const char* kSwVisitor =
        "CgtTd0pzRGF0YVZpc2l0b3IoqOW0ygYyCgoCVVMSBBICCAFIAQ%3D%3D";
    /// The account's own channel in a signed-in page's DATASYNC_ID.
    static constexpr const char* kUserSessionId = "123456789012345678901";

private:
    Reply answer(const Request& r) const;
};

/// The other translation engines on one loopback server, answering as their documentation
/// says: DeepL (/v2/…), LibreTranslate (/translate, /languages) and Ollama (/api/…).
/// DeepL's keys choose its answer: "good-key-0001:fx" works, "refused-key-0002" is refused
/// (403), "quota-key-0003" has used its quota (456), "busy-key-0004" is told to slow down
/// (429). LibreTranslate refuses "wrong-key-01" (403 "Invalid API key") and bans
/// "banned-key-02" (403); Ollama has "good-model" and "line-dropper" (which merges the
/// first two lines of any request of several).
class Engines
{
public:
    Engines();
    Server server;
    vandrel::EngineSettings deepl(const std::string& key) const;
    vandrel::EngineSettings libretranslate(const std::string& key = "") const;
    vandrel::EngineSettings ollama(const std::string& model) const;

private:
    vandrel::EngineSettings engine(vandrel::EngineKind kind, const std::string& key,
                                   const std::string& model) const;
    Reply answer(const Request& r) const;
};

/// Every probe page and both services pointed at the given fakes; a null fake leaves its
/// service pointing at a port where nothing listens.
vandrel::ServiceSettings settings_for(const Translator* translator, const VideoSite* video,
                                      bool online = true);

/// The player requests that reached the site, as the clientName each one gave.
std::vector<std::string> player_clients(const Server& server);

} // namespace fake
