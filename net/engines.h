#pragma once
/// Every translation goes through the engines of the settings, in order: Google's keyless
/// endpoints, DeepL with the user's key, a LibreTranslate server, a local model through
/// Ollama. The next is asked only when one is blocked, out of quota, refuses its key or
/// cannot be reached; bad input ends there. Each engine's language list is read once a run,
/// and a language an engine lacks is not asked of it.

#include "net/translate_client.h"
#include "services/service_settings.h"
#include "services/translate_error.h"

#include <atomic>
#include <string>
#include <vector>

namespace vandrel
{

struct Translated
{
    std::vector<std::string> texts; ///< one a line asked, or the one text
    /// The engine that translated them (the last one when a refusal handed the rest to the
    /// next).
    EngineKind engine = EngineKind::Google;
};

class Translators
{
public:
    explicit Translators(TranslateSettings settings, BlockMemory& memory = BlockMemory::shared());

    /// One translation a line, in order, each engine taking them in its own batches (Google
    /// and a local model: lines of one text, halved when the answer has another number of
    /// lines; DeepL and LibreTranslate: one text each). requests counts the requests sent.
    /// Throws TranslateError; a text that no engine took names each engine's refusal.
    Translated translate_lines(const std::vector<std::string>& lines, const std::string& code,
                               int* requests = nullptr) const;

    /// A text that may hold line breaks: Google takes it whole, the others line by line,
    /// blank lines kept.
    Translated translate_text(const std::string& text, const std::string& code) const;

    /// Aborts the transfers under way and to come when the flag becomes true.
    void set_cancel(const std::atomic<bool>* cancel) { cancel_ = cancel; }

private:
    TranslateSettings settings_;
    BlockMemory& memory_;
    const std::atomic<bool>* cancel_ = nullptr;
};

/// An engine's name in messages with its key hidden: "deepl (key …9f3a)".
std::string engine_label(const EngineSettings& engine);

/// One small request through an engine other than Google's chain: "works", or its failure's
/// word (blocked, quota used up, key refused, unreachable, model missing…).
std::string check_engine(const EngineSettings& engine, const TranslateSettings& settings);

} // namespace vandrel
