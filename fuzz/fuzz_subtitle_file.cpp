// A subtitle file that reads writes back to a file that reads to the same blocks; each cue's
// words split from their tags and put back; right-to-left marks never doubled.

#include "formats/subtitle_document.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vandrel;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const SubtitleSyntax syntax : {SubtitleSyntax::SubRip, SubtitleSyntax::WebVtt})
    {
        SubtitleDocument doc;
        try
        {
            doc = parse_subtitles(text, syntax);
        }
        catch (const SubtitleSyntaxError& e)
        {
            if (e.line() == 0)
                std::abort();
            continue;
        }
        const std::string written = write_subtitles(doc, RtlMarks::Embedding);
        const SubtitleDocument again = parse_subtitles(written, syntax);
        if (again.blocks.size() != doc.blocks.size() ||
            write_subtitles(again, RtlMarks::Embedding) != written)
            std::abort();
        for (const auto& block : doc.blocks)
        {
            if (!block.cue)
                continue;
            const CueWords w = cue_words(block.lines, syntax);
            if (w.words.find('\n') != std::string::npos)
                std::abort();
            if (cue_lines_of(w, w.words, block.lines.size(), syntax).empty())
                std::abort();
            for (const auto& line : block.lines)
                if (rtl_line(rtl_line(line, RtlMarks::Embedding), RtlMarks::Embedding) !=
                    rtl_line(line, RtlMarks::Embedding))
                    std::abort();
        }
    }
    return 0;
}
