#include "paths/startup_paths.h"

namespace vandrel
{

StartupPaths resolve_startup_paths(const Resolve& resolve)
{
    constexpr std::string_view catalogue = "ressources/languages_codes/langs_codes.json";
    StartupPaths p;
    p.text.all_languages = resolve(catalogue);
    p.text.user_languages = resolve("ressources/languages_codes/langs_t.json");
    p.files.all_languages = resolve(catalogue);
    p.files.user_languages = resolve("ressources/languages_codes/langs_f.json");
    p.help_file = resolve("ressources/help/help.htm");
    p.data_file = resolve("ressources/languages_codes/langs_t.json");
    return p;
}

std::string startup_lines(const StartupPaths& paths)
{
    return "Chemin du fichier d'aide: " + paths.help_file + "\n" +
           "Chemin du fichier de données: " + paths.data_file + "\n";
}

} // namespace vandrel
