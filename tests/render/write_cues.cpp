// Writes each line of standard input as one cue of ten seconds, through the program's own
// SubRip or WebVTT writer: write_cues srt|vtt embedding|mark|none
#include "formats/subtitle_export.h"

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const std::string format = argv[1], marks = argv[2];
    const vandrel::RtlMarks m = marks == "mark"   ? vandrel::RtlMarks::Mark
                                : marks == "none" ? vandrel::RtlMarks::None
                                                  : vandrel::RtlMarks::Embedding;
    vandrel::Transcript cues;
    for (std::string line; std::getline(std::cin, line);)
        cues.push_back({line, cues.size() * 10.0, 10});
    std::cout << (format == "vtt" ? vandrel::transcript_to_vtt(cues, m)
                                  : vandrel::transcript_to_srt(cues, m));
}
