#pragma once
/// The two translators' work, without a window: the probe of the translator's page, the
/// input file's rules, the translation. The windows, the command line and the service check
/// call these; each step answers with a value or throws a failure of one kind.

#include "actions/input_failure.h"
#include "formats/file_text.h"
#include "formats/subtitle_document.h"
#include "net/engines.h"
#include "net/probe.h"
#include "services/service_settings.h"
#include "services/translate_error.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

namespace vandrel
{

/// The settings' engines of that name only (--engine): those configured, or Google's chain
/// with its defaults; throws InputError (UnknownEngine) for another engine that the
/// settings do not configure, as it needs a key, an address or a model.
void only_engine(TranslateSettings& settings, const std::string& name);

/// The text translator: typed or pasted text into one language.
class TextTranslation
{
public:
    explicit TextTranslation(ServiceSettings settings) : settings_(std::move(settings)) {}

    /// The probe of the search engine's page.
    ProbeResult probe(const std::atomic<bool>* cancel = nullptr) const;

    /// The translation of text into code through the settings' engines; throws
    /// TranslateError.
    std::string translate(const std::string& text, const std::string& code,
                          const std::atomic<bool>* cancel = nullptr) const;

    /// The same, with the engine that translated it.
    Translated translate_by(const std::string& text, const std::string& code,
                            const std::atomic<bool>* cancel = nullptr) const;

    /// Throws InputError (NotUtf8) for a text that is not UTF-8: the service gets only text.
    static void check(const std::string& text);

    /// The same for a text of any length: longer than one request, it goes in pieces cut at
    /// line and sentence ends, and their translations are joined in order. Throws
    /// InputError (see check) before anything is sent, and TranslateError.
    std::string translate_long(const std::string& text, const std::string& code,
                               const std::atomic<bool>* cancel = nullptr) const;

private:
    ServiceSettings settings_;
};

/// The most bytes of a subtitle file given to the command line.
constexpr std::size_t kMaxSubtitleFileBytes = 1 << 20;

/// The file translator: a UTF-8 file of at most 5000 characters into one language.
class FileTranslation
{
public:
    explicit FileTranslation(ServiceSettings settings) : settings_(std::move(settings)) {}

    /// The file's text under the file translator's rules; throws InputError (Unreadable or
    /// TooLong).
    std::string read(const std::filesystem::path& file) const;

    /// The probe of the translation site's page.
    ProbeResult probe(const std::atomic<bool>* cancel = nullptr) const;

    /// The translation of the file's text; throws TranslateError.
    std::string translate(const std::string& text, const std::string& code,
                          const std::atomic<bool>* cancel = nullptr) const;

    /// A subtitle file of any length up to kMaxSubtitleFileBytes (the command line's rule
    /// for them): its UTF-8 text; throws InputError (Unreadable, TooLong).
    static std::string read_subtitles(const std::filesystem::path& file);

    struct SubtitleTranslation
    {
        std::string bytes; ///< the file in its own format, every cue's timing as it was
        /// The numbers (from 1) of the cues whose inner tags were dropped.
        std::vector<std::size_t> dropped_tags;
    };

    /// The cues of a file that claims syntax; throws InputError (BadSubtitles, with the
    /// line where the file breaks it).
    static SubtitleDocument parse_subtitles(const std::string& text, SubtitleSyntax syntax);

    /// A subtitle file translated cue by cue, through the same batches as the transcripts;
    /// with bilingual, each cue's original lines above its translation. Throws
    /// TranslateError.
    SubtitleTranslation translate_subtitles(SubtitleDocument document, const std::string& code,
                                            bool bilingual,
                                            const std::atomic<bool>* cancel = nullptr) const;

private:
    ServiceSettings settings_;
};

} // namespace vandrel
