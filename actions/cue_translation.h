#pragma once
/// A transcript's cues through the translators' own engines: the same engines, settings and
/// block memory, in each engine's batches, the timings kept.

#include "services/service_settings.h"
#include "services/transcript_parse.h"

#include <atomic>
#include <string>
#include <vector>

namespace vandrel
{

/// One translation a cue, in cue order. A batch of lines whose answer has another number
/// of lines than it sent cues is sent again in halves, down to single cues, so that no
/// translation lands on another cue's time. requests, when given, counts the requests sent.
/// Throws TranslateError.
std::vector<std::string> translate_cues(const Transcript& transcript, const std::string& code,
                                        const TranslateSettings& settings,
                                        const std::atomic<bool>* cancel = nullptr,
                                        int* requests = nullptr);

} // namespace vandrel
