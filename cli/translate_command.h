#pragma once
/// vandrel translate: a text, standard input or a file, through the translators' action.

#include <filesystem>
#include <string>
#include <vector>

namespace CLI
{
class App;
}

namespace vandrel::cli
{

struct TranslateOptions
{
    std::string engine; ///< --engine: this engine only
    std::string to;
    std::filesystem::path file, out;
    std::vector<std::string> words;
    bool bilingual = false;
};

/// The command and its options, bound to o.
CLI::App* add_translate(CLI::App& app, TranslateOptions& o);

/// Parse done: the action, then the output.
int run_translate(const TranslateOptions& o);

} // namespace vandrel::cli
