#pragma once
/// Reading ressources/services.json: the keys it holds override the built-in service
/// settings; the rest keep their defaults.

#include "services/service_settings.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel
{

/// A settings file that cannot be used; the text names the key or the parser's position.
class SettingsError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// defaults with the keys of json_text applied. Unknown keys are ignored; an array replaces
/// the list, each element starting from the default at its place. Throws SettingsError for
/// text that is not JSON, a value of the wrong type, or an https address turned into plain
/// http anywhere but on the loopback addresses.
ServiceSettings apply_service_settings(const ServiceSettings& defaults, std::string_view json_text);

/// The outcome of reading the settings file at start-up.
struct SettingsLoad
{
    ServiceSettings settings;
    /// Why the file was not used; the settings are then the defaults.
    std::optional<std::string> error;
    /// Why the cookies file it names was not used; the rest of the settings still hold.
    std::optional<std::string> cookies_error;
    /// What the user should know of the secrets the settings hold: that other users can read
    /// the cookies file or the settings file that holds a key, or that the cookies file
    /// holds no signed-in session.
    std::optional<std::string> secrets_warning;
};

/// The settings of file; a missing file gives the defaults silently, a bad one the defaults
/// and the reason.
SettingsLoad load_service_settings(const std::filesystem::path& file,
                                   const ServiceSettings& defaults = {});

/// Every setting as the settings file writes it.
nlohmann::ordered_json service_settings_to_json(const ServiceSettings& settings);

/// The cookie lines of a Netscape cookies file: a regular file of at most 1 MiB, comments
/// and blank lines left out, a byte-order mark skipped, an empty expiry read as a session
/// cookie's 0; throws SettingsError for anything else. Its contents are never part of the
/// message.
std::vector<std::string> read_cookies_file(const std::filesystem::path& file);

/// True for the proxies libcurl is asked to use: http://, https:// and socks5h:// ones.
bool is_allowed_proxy(std::string_view url);

/// True for https addresses, and for http ones on 127.0.0.0/8, localhost or [::1].
bool is_allowed_service_url(std::string_view url);

} // namespace vandrel
