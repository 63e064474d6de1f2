/*
 * Resolves the six start-up resource paths through the given resolver in a fixed order, and
 * formats the two start-up lines from the help and data paths.
 */
#include "paths/startup_paths.h"

namespace vandrel
{

StartupPaths resolve_startup_paths(const Resolve& resolve)
{
    constexpr std::string_view catalogue = "ressources/languages_codes/langs_codes.json";
    const auto path = [&](std::string_view relative)
    { return std::filesystem::u8path(resolve(relative)); };
    StartupPaths p;
    p.text.all_languages = path(catalogue);
    p.text.user_languages = path("ressources/languages_codes/langs_t.json");
    // The catalogue is resolved a second time, keeping one resolver call per path.
    p.files.all_languages = path(catalogue);
    p.files.user_languages = path("ressources/languages_codes/langs_f.json");
    p.help_file = path("ressources/help/help.htm");
    // The data file is the same file as the text translator's user list.
    p.data_file = path("ressources/languages_codes/langs_t.json");
    return p;
}

std::string startup_lines(const StartupPaths& paths)
{
    return "Chemin du fichier d'aide: " + paths.help_file.u8string() + "\n" +
           "Chemin du fichier de données: " + paths.data_file.u8string() + "\n";
}

} // namespace vandrel
