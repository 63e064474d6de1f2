/*
 * Runs the translate subcommand. add_translate binds the options to TranslateOptions, and
 * run_translate checks them, builds the startup context and picks one of three paths: a subtitle
 * file translated cue by cue, another file, or the words or standard input. It then writes the
 * result with put. Each path probes the service before translating, so an offline failure can be
 * retold as the probe saw it.
 */
#include "cli/translate_command.h"

#include "actions/translation.h"
#include "cli/command_support.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <iostream>
#include <unistd.h>

namespace vandrel::cli
{
namespace
{
std::string read_standard_input()
{
    // Far more than any text to translate; the service takes it in pieces of 5000.
    constexpr std::size_t kMax = 1 << 20;
    std::string text;
    char buffer[65536];
    for (ssize_t n; text.size() <= kMax && (n = ::read(STDIN_FILENO, buffer, sizeof buffer)) != 0;)
    {
        // A read cut short by a signal is retried, not treated as a failure.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            stop(kBadInput, "input", "cannot read standard input");
        text.append(buffer, static_cast<std::size_t>(n));
    }
    if (text.size() > kMax)
        stop(kBadInput, failure_name(InputFailure::TooLong),
             "standard input holds more than 1 MiB");
    return text;
}

std::string join(const std::vector<std::string>& words)
{
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i ? " " : "") + words[i];
    return text;
}
} // namespace

CLI::App* add_translate(CLI::App& app, TranslateOptions& o)
{
    CLI::App* cmd = app.add_subcommand("translate", "Translate TEXT, standard input or a file");
    cmd->add_option("--to", o.to, "Destination language code (see: vandrel languages)")->required();
    cmd->add_option("--file", o.file,
                    "A UTF-8 file of at most 5000 characters; a .srt or .vtt file of up to "
                    "1 MiB, cue by cue, written back in its own format");
    cmd->add_flag("--bilingual", o.bilingual,
                  "With a subtitle file: each cue's lines followed by their translation");
    cmd->add_option("-o,--output", o.out, "Write the translation to this file");
    cmd->add_option("text", o.words, "The text; standard input when none is given");
    cmd->add_option("--engine", o.engine,
                    "Translate through this engine only: google, deepl, libretranslate or ollama "
                    "(as services.json configures it)")
        ->check(CLI::IsMember({"google", "deepl", "libretranslate", "ollama"}));

    return cmd;
}

int run_translate(const TranslateOptions& o)
{
    // Usage is checked before the context is built, so a wrong combination fails without touching
    // services or files.
    if (!o.file.empty() && !o.words.empty())
        stop(kUsage, "usage", "give a text or --file, not both (see: vandrel translate --help)");
    if (o.bilingual && !subtitle_syntax(o.file))
        stop(kUsage, "usage", "--bilingual needs a .srt or .vtt --file");
    check_output(o.out);
    Startup c = context();
    if (!o.engine.empty())
        only_engine(c.services.translate, o.engine);
    check_catalogue_code(c, o.to);
    // The probe's warning becomes the one line of a failed translation; a translation that
    // gets through needs none.
    std::string translation;
    // This stays Online when the failure comes before probe() runs, such as while reading or
    // parsing the file.
    ProbeResult probed = ProbeResult::Online;
    try
    {
        // Only a non-empty --file with a subtitle syntax takes the cue-by-cue path.
        if (const auto syntax = subtitle_syntax(o.file); syntax && !o.file.empty())
        {
            const FileTranslation action(c.services);
            SubtitleDocument cues =
                FileTranslation::parse_subtitles(FileTranslation::read_subtitles(o.file), *syntax);
            probed = action.probe();
            const auto done = action.translate_subtitles(std::move(cues), o.to, o.bilingual);
            if (!done.dropped_tags.empty())
            {
                std::string cues;
                for (const std::size_t n : done.dropped_tags)
                    cues += (cues.empty() ? "" : ", ") + std::to_string(n);
                std::cerr << "vandrel: tags inside the text of cue"
                          << (done.dropped_tags.size() > 1 ? "s " : " ") << cues
                          << " could not be kept in the translation and were dropped\n";
            }
            translation = done.bytes;
        }
        else if (!o.file.empty())
        {
            const FileTranslation action(c.services);
            const std::string text = action.read(o.file);
            probed = action.probe();
            translation = action.translate(text, o.to);
        }
        else
        {
            const std::string text = o.words.empty() ? read_standard_input() : join(o.words);
            const TextTranslation action(c.services);
            // A rejected text ends the command without any request to the service.
            TextTranslation::check(text); // before the probe too
            probed = action.probe();
            translation = action.translate_long(text, o.to);
        }
    }
    catch (const TranslateError& e)
    {
        // A failure to reach the service is told as the probe found it: the proxy by name, a
        // missing network as the window says it.
        if (failure_class(e.kind()) == FailureClass::Offline)
            if (const auto failed = probe_failure(probed,
                                                  o.file.empty() ? ProbeFailure::TextTranslator
                                                                 : ProbeFailure::FileTranslator,
                                                  c.services.network.proxy))
                throw *failed;
        throw;
    }
    // Output is written only after the whole translation has succeeded.
    put(o.out, translation);
    return kOk;
}

} // namespace vandrel::cli
