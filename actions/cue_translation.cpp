/*
 * Makes one line of each cue's text and hands the lines, in cue order, to a Translators built from
 * the settings; only the translated texts are returned.
 */
#include "actions/cue_translation.h"

#include "formats/cue_batches.h"
#include "net/engines.h"

namespace vandrel
{

std::vector<std::string> translate_cues(const Transcript& transcript, const std::string& code,
                                        const TranslateSettings& settings,
                                        const std::atomic<bool>* cancel, int* requests)
{
    std::vector<std::string> lines;
    for (const auto& s : transcript)
        lines.push_back(cue_line(s.text));
    Translators translators(settings);
    // The cancel flag is set before translate_lines runs, so it is in place for the whole
    // translation.
    translators.set_cancel(cancel);
    return translators.translate_lines(lines, code, requests).texts;
}

} // namespace vandrel
