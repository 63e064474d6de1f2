/*
 * Runs the text and file translators, and the translation of subtitle files, without a window.
 * Each plain translation goes through a Translators built from the settings' engines for that
 * call. Long text is split into pieces, translated one by one, and joined back. A subtitle file is
 * read under a byte limit and parsed, and each cue is reduced to its words. The words are
 * translated as one transcript, then written back with the file's tags and timings. Input problems
 * become InputError of one kind; translation failures pass through.
 */
#include "actions/translation.h"

#include "actions/cue_translation.h"
#include "common/text_batches.h"
#include "common/text_file.h"
#include "common/utf8.h"
#include "net/engines.h"

namespace vandrel
{
namespace
{
// A new Translators is built for each call, so nothing is kept between translations and cancel
// reaches only this one.
Translated translate_with_engines(const TranslateSettings& settings, const std::string& text,
                                  const std::string& code, const std::atomic<bool>* cancel)
{
    Translators translators(settings);
    translators.set_cancel(cancel);
    return translators.translate_text(text, code);
}
} // namespace

void only_engine(TranslateSettings& settings, const std::string& name)
{
    std::vector<EngineSettings> kept;
    for (const auto& e : settings.engines)
        if (name == engine_name(e.kind))
            kept.push_back(e);
    // The Google name alone works with no entry in the settings: a default-built EngineSettings is
    // kept for it.
    if (kept.empty() && name == engine_name(EngineKind::Google))
        kept.push_back(EngineSettings{});
    // Any other name with no configured engine throws; the message says what that engine needs,
    // chosen by its name.
    if (kept.empty())
        throw InputError(InputFailure::UnknownEngine,
                         "no " + name + " engine in the settings' translate.engines (it needs " +
                             (name == "deepl"    ? std::string("a key")
                              : name == "ollama" ? std::string("a model")
                                                 : std::string("a server's address")) +
                             ")");
    // The engines are replaced only when something was kept; a throw leaves settings unchanged.
    settings.engines = std::move(kept);
}

ProbeResult TextTranslation::probe(const std::atomic<bool>* cancel) const
{
    return probe_page(settings_.probe.search_engine_page, settings_.probe.timeout_ms, cancel);
}

std::string TextTranslation::translate(const std::string& text, const std::string& code,
                                       const std::atomic<bool>* cancel) const
{
    // Only the first text of the result is returned; at() throws when it holds none.
    return translate_by(text, code, cancel).texts.at(0);
}

Translated TextTranslation::translate_by(const std::string& text, const std::string& code,
                                         const std::atomic<bool>* cancel) const
{
    return translate_with_engines(settings_.translate, text, code, cancel);
}

void TextTranslation::check(const std::string& text)
{
    if (!utf8::is_valid(text))
        throw InputError(InputFailure::NotUtf8, "the text is not valid UTF-8");
}

std::string TextTranslation::translate_long(const std::string& text, const std::string& code,
                                            const std::atomic<bool>* cancel) const
{
    // The text is checked before it is split, so text that is not UTF-8 fails before any request.
    check(text);
    const std::vector<TextPiece> pieces = split_for_requests(text);
    std::vector<std::string> translations;
    // The pieces are translated in order, one request each; a failure on any piece throws, and the
    // translations already made are lost.
    for (const auto& piece : pieces)
        translations.push_back(translate(piece.text, code, cancel));
    return join_translations(pieces, translations);
}

std::string FileTranslation::read(const std::filesystem::path& file) const
{
    InputText input;
    try
    {
        input = read_input_text(file);
    }
    catch (const std::exception& e)
    {
        throw InputError(InputFailure::Unreadable, e.what());
    }
    // A file that is too long is refused rather than cut.
    if (input.too_long)
        throw InputError(InputFailure::TooLong, "the file holds more than 5000 characters");
    return std::move(input.text);
}

ProbeResult FileTranslation::probe(const std::atomic<bool>* cancel) const
{
    return probe_page(settings_.probe.translation_site, settings_.probe.timeout_ms, cancel);
}

std::string FileTranslation::translate(const std::string& text, const std::string& code,
                                       const std::atomic<bool>* cancel) const
{
    return translate_with_engines(settings_.translate, text, code, cancel).texts.at(0);
}

std::string FileTranslation::read_subtitles(const std::filesystem::path& file)
{
    std::string text;
    try
    {
        text = read_stream(file, kMaxSubtitleFileBytes);
    }
    catch (const std::exception& e)
    {
        throw InputError(InputFailure::Unreadable, e.what());
    }
    // A text above kMaxSubtitleFileBytes is refused whole, not cut.
    if (text.size() > kMaxSubtitleFileBytes)
        throw InputError(InputFailure::TooLong, file.string() + " holds more than 1 MiB");
    // The encoding is checked after the size, so a large file that is not UTF-8 fails as TooLong.
    if (!utf8::is_valid(text))
        throw InputError(InputFailure::Unreadable, file.string() + " is not UTF-8 text");
    return text;
}

SubtitleDocument FileTranslation::parse_subtitles(const std::string& text, SubtitleSyntax syntax)
{
    try
    {
        return vandrel::parse_subtitles(text, syntax);
    }
    catch (const SubtitleSyntaxError& e)
    {
        // The message starts with the syntax the file was taken for, then gives the parser's
        // reason.
        throw InputError(
            InputFailure::BadSubtitles,
            std::string(syntax == SubtitleSyntax::SubRip ? "not SubRip, " : "not WebVTT, ") +
                e.what());
    }
}

FileTranslation::SubtitleTranslation
FileTranslation::translate_subtitles(SubtitleDocument doc, const std::string& code, bool bilingual,
                                     const std::atomic<bool>* cancel) const
{
    const SubtitleSyntax syntax = doc.syntax;
    // Only the words go to the translator; the tags around them go back around the
    // translation.
    SubtitleTranslation out;
    // The pointers into doc.blocks stay valid because blocks is not resized after this point.
    std::vector<std::pair<SubtitleBlock*, CueWords>> cues;
    Transcript words;
    for (auto& block : doc.blocks)
    {
        if (!block.cue)
            continue;
        CueWords w = cue_words(block.lines, syntax);
        // Cues are numbered from 1 among cue blocks only, counting cues without words too;
        // cues.size() is the count before this cue is added.
        if (w.dropped_tags)
            out.dropped_tags.push_back(cues.size() + 1);
        // Only cues with words go to the translator, with zero times; a cue with no words keeps
        // its lines as they are.
        if (!w.words.empty())
            words.push_back({w.words, 0, 0});
        cues.emplace_back(&block, std::move(w));
    }
    const std::vector<std::string> translations =
        vandrel::translate_cues(words, code, settings_.translate, cancel);
    // next walks the translations in the order of the cues that had words, so skipping empty cues
    // here matches the pushes above.
    std::size_t next = 0;
    for (auto& [block, w] : cues)
    {
        if (w.words.empty())
            continue;
        // The original line count is passed so that the translation is laid over that many lines.
        std::vector<std::string> lines =
            cue_lines_of(w, translations.at(next++), block->lines.size(), syntax);
        if (bilingual)
            lines.insert(lines.begin(), block->lines.begin(), block->lines.end());
        block->lines = std::move(lines);
    }
    // The whole document is written back, its blocks that are not cues and every timing unchanged.
    out.bytes = write_subtitles(doc, settings_.subtitles.rtl_marks);
    return out;
}

} // namespace vandrel
