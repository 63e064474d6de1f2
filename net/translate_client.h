#pragma once
/// Client of the translation service's keyless web endpoints.

#include "services/service_settings.h"
#include "services/translate_error.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace vandrel
{

/// The request shapes that the service blocked lately. One memory serves every window, so
/// a blocked client id costs one round trip, not one per request; a block is forgotten after
/// a while, since the service lifts its blocks again.
class BlockMemory
{
public:
    using Clock = std::chrono::steady_clock;
    static BlockMemory& shared();
    /// Whether shape was blocked less than for ago.
    bool blocked(const TranslateShape& shape, Clock::duration for_) const;
    void remember(const TranslateShape& shape);
    void forget(const TranslateShape& shape);

private:
    static std::string key(const TranslateShape& shape);
    mutable std::mutex mutex_;
    std::map<std::string, Clock::time_point> blocked_;
};

/// Translates one text into one destination language; the service detects the source.
/// Made anew for every request.
class TranslateClient
{
public:
    explicit TranslateClient(TranslateSettings settings,
                             BlockMemory& memory = BlockMemory::shared());

    /// The translated text through the first shape of the chain that is not remembered as
    /// blocked (every shape again, each once, when all are); only a block reply moves on.
    /// Throws TranslateError, AllBlocked when no shape answered.
    std::string translate(const std::string& text, const std::string& target_code) const;

    /// The translated text through one shape, whatever the memory says; a block reply is
    /// Blocked or HtmlPage. Throws TranslateError.
    std::string translate_with(const TranslateShape& shape, const std::string& text,
                               const std::string& target_code) const;

    /// Aborts the transfers under way and to come when the flag becomes true.
    void set_cancel(const std::atomic<bool>* cancel) { cancel_ = cancel; }

private:
    std::vector<std::string> request_origins() const;
    TranslateSettings settings_;
    BlockMemory& memory_;
    const std::atomic<bool>* cancel_ = nullptr;
};

} // namespace vandrel
