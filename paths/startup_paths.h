#pragma once
/// The six resource resolutions of start-up, made once per run in a fixed order.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace vandrel
{

/// The catalogue and the user language list of one translator kind.
struct TranslatorPaths
{
    std::filesystem::path all_languages;
    std::filesystem::path user_languages;
};

struct StartupPaths
{
    TranslatorPaths text;
    TranslatorPaths files;
    std::filesystem::path help_file;
    std::filesystem::path data_file;
};

/// The service settings, resolved after the six start-up paths by the window and by every
/// command.
constexpr std::string_view kServicesFile = "ressources/services.json";

using Resolve = std::function<std::string(std::string_view)>;

/// Text translator's pair, file translator's pair, then the help page and the data file,
/// each resolved path taken as UTF-8 once, here.
StartupPaths resolve_startup_paths(const Resolve& resolve);

/// The two lines printed at start-up, each ending in a line feed.
std::string startup_lines(const StartupPaths& paths);

} // namespace vandrel
