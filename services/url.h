#pragma once
/// Small pieces of URL handling that need no network: encoding values, telling origins.

#include <string>
#include <string_view>

namespace vandrel
{

/// Percent-encodes every byte but the unreserved ones (RFC 3986).
std::string url_encode(std::string_view value);

/// "scheme://host[:port]" of an absolute http or https address, lower-cased; empty when it
/// is not one.
std::string url_origin(std::string_view url);

/// The host of an absolute http or https address, lower-cased, without its port.
std::string url_host(std::string_view url);

/// url made absolute against origin when it begins with "/".
std::string resolve_against(std::string_view origin, std::string_view url);

/// url without the user name and password it may carry ("http://user:pw@host:8080" gives
/// "http://host:8080"), for saying which address is used without giving away the secret.
/// The user name and password end at the last "@" of the address, so a password typed
/// with a raw "#", "/", "?" or "@" is still never shown.
std::string without_credentials(std::string_view url);

/// A proxy address taken apart: the address without its credentials, and the user name and
/// password percent-decoded, so that libcurl gets them apart whatever they hold.
struct ProxyParts
{
    std::string address;
    std::string user;
    std::string password;
    bool has_credentials = false;
};
ProxyParts split_proxy(std::string_view url);

} // namespace vandrel
