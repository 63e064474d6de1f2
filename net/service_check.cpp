/*
 * Runs a live check of each configured translation shape and each transcript client identity,
 * times each one, and prints a table of the outcomes. check_services builds one CheckLine per
 * shape and per identity through timed, folding each error kind into a short outcome word.
 * report_checks prints the lines and tells whether at least one translation line and one
 * transcript line worked.
 */
#include "net/service_check.h"

#include "net/transcript_client.h"
#include "net/translate_client.h"

#include <chrono>
#include <iomanip>

namespace vandrel
{
namespace
{
// action runs inside the CheckLine initializer after start is taken, so its whole run is timed;
// the steady clock is unaffected by wall-clock changes.
template <class Action> CheckLine timed(std::string service, std::string name, Action action)
{
    const auto start = std::chrono::steady_clock::now();
    CheckLine line{std::move(service), std::move(name), action(), 0};
    line.milliseconds = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now() - start)
                                              .count());
    return line;
}

// Block pages and a fully blocked chain read as blocked and a network failure as offline; every
// other kind keeps its message after "failed: ".
std::string translate_outcome(TranslateFailure kind, const std::string& what)
{
    switch (kind)
    {
    case TranslateFailure::Blocked:
    case TranslateFailure::HtmlPage:
    case TranslateFailure::AllBlocked:
        return "blocked";
    case TranslateFailure::Network:
        return "offline";
    default:
        return "failed: " + what;
    }
}

// An empty track reads as token needed, like a token demand, and a refused client version is
// reported apart from a block.
std::string transcript_outcome(TranscriptFailure kind, const std::string& what)
{
    switch (kind)
    {
    case TranscriptFailure::Blocked:
    case TranscriptFailure::Captcha:
    case TranscriptFailure::ReloadNeeded:
        return "blocked";
    case TranscriptFailure::RateLimited:
        return "rate-limited";
    case TranscriptFailure::ClientRejected:
        return "refused version";
    case TranscriptFailure::TokenRequired:
    case TranscriptFailure::EmptyTrack:
        return "token needed";
    case TranscriptFailure::Network:
        return "offline";
    default:
        return "failed: " + what;
    }
}
} // namespace

std::vector<CheckLine> check_services(const ServiceSettings& settings)
{
    std::vector<CheckLine> lines;
    BlockMemory memory; // each shape is asked, whatever the run has seen
    const TranslateClient translator(settings.translate, memory);
    // Each shape in the chain is tried on its own with a fixed short text into Arabic, so each
    // shape gets its own outcome line.
    for (const auto& shape : settings.translate.chain)
        lines.push_back(timed("translate", shape.name,
                              [&]() -> std::string
                              {
                                  try
                                  {
                                      translator.translate_with(shape, "Hello", "ar");
                                      return "works";
                                  }
                                  catch (const TranslateError& e)
                                  {
                                      return translate_outcome(e.kind(), e.what());
                                  }
                              }));
    for (const auto& identity : settings.transcript.clients)
        lines.push_back(timed("transcript", identity.name + " " + identity.version,
                              [&]() -> std::string
                              {
                                  try
                                  {
                                      // A fresh client for each identity, with its own cookie
                                      // jars.
                                      TranscriptClient client(settings.transcript);
                                      const TranscriptList list = client.list_with(
                                          identity, settings.transcript.check_video_id);
                                      std::vector<std::string> codes;
                                      for (const auto& t : list.tracks)
                                          codes.push_back(t.language_code);
                                      // Every listed track's code is passed, so fetch downloads
                                      // whichever track choose_track picks; a line works only if
                                      // that download succeeds as well.
                                      client.fetch(list, codes);
                                      return "works";
                                  }
                                  catch (const TranscriptError& e)
                                  {
                                      return transcript_outcome(e.kind(), e.what());
                                  }
                              }));
    return lines;
}

bool report_checks(const std::vector<CheckLine>& lines, std::ostream& out)
{
    bool translation = false, transcript = false;
    for (const auto& line : lines)
    {
        out << std::left << std::setw(11) << line.service << std::setw(24) << line.name
            << std::setw(18) << line.outcome << line.milliseconds << " ms\n";
        // works() decides success, and the service name routes it to the translation or the
        // transcript flag; both must be set for a true result.
        if (line.works())
            (line.service == "translate" ? translation : transcript) = true;
    }
    return translation && transcript;
}

} // namespace vandrel
