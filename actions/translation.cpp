#include "actions/translation.h"

#include "common/text_batches.h"
#include "common/utf8.h"
#include "net/translate_client.h"

namespace vandrel
{
namespace
{
std::string translate_with_chain(const TranslateSettings& settings, const std::string& text,
                                 const std::string& code, const std::atomic<bool>* cancel)
{
    TranslateClient client(settings);
    client.set_cancel(cancel);
    return client.translate(text, code);
}
} // namespace

ProbeResult TextTranslation::probe(const std::atomic<bool>* cancel) const
{
    return probe_page(settings_.probe.search_engine_page, settings_.probe.timeout_ms, cancel);
}

std::string TextTranslation::translate(const std::string& text, const std::string& code,
                                       const std::atomic<bool>* cancel) const
{
    return translate_with_chain(settings_.translate, text, code, cancel);
}

void TextTranslation::check(const std::string& text)
{
    if (!utf8::is_valid(text))
        throw InputError(InputFailure::NotUtf8, "the text is not valid UTF-8");
}

std::string TextTranslation::translate_long(const std::string& text, const std::string& code,
                                            const std::atomic<bool>* cancel) const
{
    check(text);
    const std::vector<TextPiece> pieces = split_for_requests(text);
    std::vector<std::string> translations;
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
    return translate_with_chain(settings_.translate, text, code, cancel);
}

} // namespace vandrel
