#pragma once
/// Client of the translation service's keyless web endpoints.

#include "net/service_settings.h"
#include "net/translate_error.h"

#include <atomic>
#include <mutex>
#include <set>
#include <string>

namespace vandrel
{

/// The request shapes that the service blocked during this run. One memory serves every
/// window, so a blocked client id costs one round trip per run, not one per request.
class BlockMemory
{
public:
    static BlockMemory& shared();
    bool blocked(const TranslateShape& shape) const;
    void remember(const TranslateShape& shape);
    void clear();

private:
    static std::string key(const TranslateShape& shape);
    mutable std::mutex mutex_;
    std::set<std::string> blocked_;
};

/// Translates one text into one destination language; the service detects the source.
/// Made anew for every request.
class TranslateClient
{
public:
    explicit TranslateClient(TranslateSettings settings,
                             BlockMemory& memory = BlockMemory::shared());

    /// The translated text through the first shape of the chain that is not blocked; only
    /// a block reply moves on. Throws TranslateError, AllBlocked when no shape answered.
    std::string translate(const std::string& text, const std::string& target_code) const;

    /// The translated text through one shape, whatever the memory says; a block reply is
    /// Blocked or HtmlPage. Throws TranslateError.
    std::string translate_with(const TranslateShape& shape, const std::string& text,
                               const std::string& target_code) const;

    /// Aborts the transfers under way and to come when the flag becomes true.
    void set_cancel(const std::atomic<bool>* cancel) { cancel_ = cancel; }

private:
    TranslateSettings settings_;
    BlockMemory& memory_;
    const std::atomic<bool>* cancel_ = nullptr;
};

} // namespace vandrel
