#include "actions/cue_translation.h"

#include "formats/cue_batches.h"
#include "net/translate_client.h"

namespace vandrel
{

std::vector<std::string> translate_cues(const Transcript& transcript, const std::string& code,
                                        const TranslateSettings& settings,
                                        const std::atomic<bool>* cancel, int* requests)
{
    std::vector<std::string> lines;
    for (const auto& s : transcript)
        lines.push_back(cue_line(s.text));
    TranslateClient client(settings);
    client.set_cancel(cancel);
    std::vector<std::string> out(lines.size());
    // Sends cues [first, last) as one request, one a line; halves the batch when the
    // answer cannot be cut back into as many lines.
    const auto send = [&](auto& self, std::size_t first, std::size_t last) -> void
    {
        std::string text;
        for (std::size_t i = first; i < last; ++i)
            text += (i > first ? "\n" : "") + lines[i];
        const std::string answer = client.translate(text, code);
        if (requests)
            ++*requests;
        std::vector<std::string> got = answer_lines(answer);
        if (got.size() == last - first)
        {
            for (std::size_t i = first; i < last; ++i)
                out[i] = std::move(got[i - first]);
            return;
        }
        if (last - first == 1)
        {
            out[first] = cue_line(answer); // one cue: its answer, whatever its lines
            return;
        }
        const std::size_t middle = first + (last - first) / 2;
        self(self, first, middle);
        self(self, middle, last);
    };
    for (const auto& [first, last] : batch_cues(lines))
        send(send, first, last);
    return out;
}

} // namespace vandrel
