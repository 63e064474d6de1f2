#pragma once
/// vandrel languages: the catalogue, or the two translators' own lists.

namespace CLI
{
class App;
}

namespace vandrel::cli
{

struct LanguagesOptions
{
    bool lists = false;
};

CLI::App* add_languages(CLI::App& app, LanguagesOptions& o);

int run_languages(const LanguagesOptions& o);

} // namespace vandrel::cli
