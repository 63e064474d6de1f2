#pragma once
/// Fake translation and video services on 127.0.0.1 that answer as the real ones do, with
/// the recorded replies of tests/fixtures/service-replies.

#include "fakes/fake_http.h"
#include "net/service_settings.h"

#include <atomic>
#include <memory>
#include <string>

namespace fake
{

/// The translation endpoint (/translate_a/single), its fallback (/translate_a/t) and a
/// probe page (/).
class Translator
{
public:
    enum class Mode
    {
        Normal,      ///< translates "text" into "<tl>:text", one segment per line
        NullSegment, ///< adds a transliteration row with a null translation
        Blocked,     ///< 429 "Sorry..." page on the main endpoint; the fallback answers
        BlockedBoth, ///< the fallback is blocked too
        Html200,     ///< an HTML page with status 200
        ServerError, ///< 500
        Huge,        ///< a body of 2 MiB
        Silent       ///< never answers
    };

    Translator();
    std::atomic<Mode> mode{Mode::Normal};
    Server server;

    /// Settings that point the client at this fake.
    vandrel::TranslateSettings settings() const;

    /// What the fake answers for text into tl in Normal mode.
    static std::string translation_of(const std::string& text, const std::string& tl);
};

/// The video site: watch page, player, caption tracks and a home page.
class VideoSite
{
public:
    VideoSite();
    Server server;
    vandrel::TranscriptSettings settings() const;
};

/// Every probe page and both services pointed at the given fakes; a null fake leaves its
/// service pointing at a port where nothing listens.
vandrel::ServiceSettings settings_for(const Translator* translator, const VideoSite* video,
                                      bool online = true);

} // namespace fake
