/*
 * Adds the languages subcommand and prints lists as code, tab, name lines: by default the
 * catalogue, and with --lists the text translator's and then the file translator's own lists, each
 * under a "#" line naming its file.
 */
#include "cli/languages_command.h"

#include "cli/command_support.h"
#include "formats/language_lists.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace vandrel::cli
{
namespace
{
void print_list(const LanguageList& list)
{
    for (const auto& l : list)
        std::cout << l.code << '\t' << l.name << '\n';
}
} // namespace

CLI::App* add_languages(CLI::App& app, LanguagesOptions& o)
{
    CLI::App* cmd = app.add_subcommand("languages", "List the catalogue of languages");
    cmd->add_flag("--lists", o.lists, "List the two translators' own lists instead");
    return cmd;
}

int run_languages(const LanguagesOptions& o)
{
    const Startup c = context();
    // Any failure reading or parsing a list ends with the bad-input status; with --lists, the
    // lines printed before it stay on standard output.
    try
    {
        if (!o.lists)
        {
            print_list(read_language_list(c.paths.text.all_languages));
            return kOk;
        }
        std::cout << "# text translator (" << c.paths.text.user_languages.string() << ")\n";
        print_list(read_language_list(c.paths.text.user_languages));
        std::cout << "# file translator (" << c.paths.files.user_languages.string() << ")\n";
        print_list(read_language_list(c.paths.files.user_languages));
    }
    catch (const std::exception& e)
    {
        stop(kBadInput, "language-list", e.what());
    }
    return kOk;
}

} // namespace vandrel::cli
