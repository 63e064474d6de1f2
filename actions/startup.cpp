/*
 * Sets up a run. It resolves the resource paths, loads the service settings together with their
 * error, cookies error and secrets warning, and installs the proxy for later requests.
 * check_catalogue_code rejects a language code that the catalogue file lacks.
 */
#include "actions/startup.h"

#include "actions/input_failure.h"
#include "formats/language_lists.h"
#include "net/http_client.h"

#include "services/service_settings_file.h"
#include <algorithm>

namespace vandrel
{

Startup start_up(const Resolve& resolve)
{
    Startup s;
    s.paths = resolve_startup_paths(resolve);
    // Read with u8path, so the resolved string is taken as UTF-8.
    s.services_file = std::filesystem::u8path(resolve(kServicesFile));
    SettingsLoad load = load_service_settings(s.services_file);
    s.services = std::move(load.settings);
    s.settings_error = std::move(load.error);
    s.cookies_error = std::move(load.cookies_error);
    s.secrets_warning = std::move(load.secrets_warning);
    // Called last, once the loaded settings are in place, so the proxy in force is the one in
    // s.services.
    use_proxy(s.services.network.proxy);
    return s;
}

void check_catalogue_code(const Startup& start, const std::string& code)
{
    // The catalogue is read again on each call, and the match is exact string equality of the
    // code.
    const LanguageList catalogue = read_language_list(start.paths.text.all_languages);
    if (std::none_of(catalogue.begin(), catalogue.end(),
                     [&](const Language& l) { return l.code == code; }))
        throw InputError(InputFailure::UnknownLanguage,
                         "unknown language code " + code + " (see: vandrel languages)");
}

} // namespace vandrel
