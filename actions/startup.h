#pragma once
/// The start of every run, window or command: the resources resolved, the service settings
/// read, the proxy set for every request to come.

#include "paths/startup_paths.h"
#include "services/service_settings.h"

#include <filesystem>
#include <optional>
#include <string>

namespace vandrel
{

struct Startup
{
    StartupPaths paths;
    std::filesystem::path services_file; ///< where the service settings were read from
    ServiceSettings services;
    /// Why the settings file was not used (the built-in settings are), if it was not.
    std::optional<std::string> settings_error;
    /// Why the cookies file was not used (the rest goes on without it), if it was not.
    std::optional<std::string> cookies_error;
    /// What the user should know of the secrets of the settings: the cookies file, a key.
    std::optional<std::string> secrets_warning;
};

/// Resolves the paths through resolve, reads the settings and sets the run's proxy; throws
/// std::exception when a resource cannot be resolved.
Startup start_up(const Resolve& resolve);

/// Throws InputError (UnknownLanguage) unless the run's catalogue holds code: checked before
/// any request.
void check_catalogue_code(const Startup& start, const std::string& code);

} // namespace vandrel
