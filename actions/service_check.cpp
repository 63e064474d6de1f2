/*
 * Checks the live services. It sends one request through each translation shape and each
 * non-Google engine, and does one fetch through each client identity, timing each check. Lines for
 * the visitor data's source, the watch-page mode, the proxy and the cookies file follow. Each
 * check runs in a lambda through timed, and the failures it catches become short outcome words, so
 * one failing check does not stop the others. report_checks prints the lines in padded columns and
 * says whether each service had at least one working line.
 */
#include "actions/service_check.h"

#include "actions/subtitle_fetch.h"
#include "net/engines.h"
#include "net/translate_client.h"
#include "services/url.h"

#include <chrono>
#include <string>

namespace vandrel
{
namespace
{
// A braced initializer runs left to right, so action runs after start is taken and the measured
// time covers only the action.
template <class Action> CheckLine timed(std::string service, std::string name, Action action)
{
    const auto start = std::chrono::steady_clock::now();
    CheckLine line{std::move(service), std::move(name), action(), 0};
    line.milliseconds = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now() - start)
                                              .count());
    return line;
}

/// The outcome word of a failure's class.
std::string outcome_of(FailureClass c, const std::string& what)
{
    // Blocked and Offline give a bare word; every other class gives "failed: " followed by the
    // reason.
    switch (c)
    {
    case FailureClass::Blocked:
        return "blocked";
    case FailureClass::Offline:
        return "offline";
    default:
        return "failed: " + what;
    }
}

/// The kind's own word where it has one (beside its enum), else its class's.
template <class Kind> std::string outcome_word(Kind kind, const std::string& what)
{
    // A null word from check_word means the kind has no word of its own, so its class decides.
    if (const char* word = check_word(kind))
        return word;
    return outcome_of(failure_class(kind), what);
}

// The word printed for where the visitor data came from; None, and any value not named here,
// prints "none".
const char* source_name(VisitorSource s)
{
    switch (s)
    {
    case VisitorSource::WatchPage:
        return "from the watch page";
    case VisitorSource::VisitorId:
        return "from visitor_id";
    case VisitorSource::SwJsData:
        return "from sw.js_data";
    case VisitorSource::Kept:
        return "kept from before";
    case VisitorSource::None:
        break;
    }
    return "none";
}
} // namespace

std::vector<CheckLine> check_services(const ServiceSettings& settings)
{
    std::vector<CheckLine> lines;
    BlockMemory memory; // each shape is asked, whatever the run has seen
    const TranslateClient translator(settings.translate, memory);
    for (const auto& shape : settings.translate.chain)
        lines.push_back(timed("translate", shape.name,
                              [&]() -> std::string
                              {
                                  try
                                  {
                                      // Each shape gets the same fixed request, "Hello" into code
                                      // "ar". Only TranslateError is caught, so any other
                                      // exception ends check_services itself.
                                      translator.translate_with(shape, "Hello", "ar");
                                      return "works";
                                  }
                                  catch (const TranslateError& e)
                                  {
                                      return outcome_word(e.kind(), e.what());
                                  }
                              }));
    // Each other engine with one small request; its key shown by its last characters only.
    for (const auto& engine : settings.translate.engines)
        if (engine.kind != EngineKind::Google)
            lines.push_back(timed("translate", engine_label(engine),
                                  [&] { return check_engine(engine, settings.translate); }));
    // Each identity with visitor data the site gives now, not data kept from before.
    VisitorSource source = VisitorSource::None;
    const SubtitleFetch subtitles(settings);
    for (const auto& identity : settings.transcript.clients)
        lines.push_back(timed("transcript", identity.name + " " + identity.version,
                              [&]() -> std::string
                              {
                                  // A fresh memory for each identity, so no identity reuses the
                                  // visitor data an earlier identity got.
                                  VisitorMemory visitors;
                                  FetchOptions options;
                                  options.identity = &identity;
                                  options.visitors = &visitors;
                                  VisitorSource got = VisitorSource::None;
                                  std::string outcome = "works";
                                  try
                                  {
                                      // No cancel flag is passed, so nothing stops the fetch. got
                                      // is filled even when the fetch throws a TranscriptError,
                                      // because fetch sets it before rethrowing.
                                      subtitles.fetch(settings.transcript.check_video_id, options,
                                                      nullptr, &got);
                                  }
                                  catch (const TranscriptError& e)
                                  {
                                      outcome = outcome_word(e.kind(), e.what());
                                  }
                                  // Only the first identity that got a source other than None
                                  // decides the summary line; the sources of later identities are
                                  // not shown.
                                  if (source == VisitorSource::None)
                                      source = got;
                                  return outcome;
                              }));
    // These summary lines carry 0 ms, and none of their outcomes is "works", so they never count
    // in report_checks.
    lines.push_back({"transcript", "visitor data", source_name(source), 0});
    lines.push_back({"transcript", "watch page",
                     settings.transcript.watch_page == WatchPage::Always ? "always" : "when-needed",
                     0});
    // What every request went through; a proxy's password is never shown.
    lines.push_back({"network", "proxy",
                     settings.network.proxy.empty() ? "none (the environment's, if any)"
                                                    : without_credentials(settings.network.proxy),
                     0});
    // Only says whether cookie lines were loaded, never their content.
    lines.push_back({"transcript", "cookies file",
                     settings.transcript.cookie_lines.empty() ? "none" : "in use", 0});
    return lines;
}

bool report_checks(const std::vector<CheckLine>& lines, std::ostream& out)
{
    bool translation = false, transcript = false;
    for (const auto& line : lines)
    {
        // Each column at least two blanks from the next, whatever its length.
        const auto column = [&](const std::string& text, std::size_t width)
        { out << text << std::string(text.size() + 2 > width ? 2 : width - text.size(), ' '); };
        // Text shorter than the width is padded to it. Otherwise it gets two blanks. For example,
        // "translate" (9) in width 11 gets 2 blanks, and a 30-character name in width 24 also gets
        // 2.
        column(line.service, 11);
        column(line.name, 24);
        column(line.outcome, 18);
        out << line.milliseconds << " ms\n";
        // Any service word but "translate" counts toward transcript; only the identity checks can
        // read "works" there.
        if (line.works())
            (line.service == "translate" ? translation : transcript) = true;
    }
    // Both services must have worked, so an empty list gives false.
    return translation && transcript;
}

} // namespace vandrel
