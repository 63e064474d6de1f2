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

/// url made absolute against origin when it begins with "/".
std::string resolve_against(std::string_view origin, std::string_view url);

/// url without the user name and password it may carry ("http://user:pw@host:8080" gives
/// "http://host:8080"), for saying which address is used without giving away the secret.
std::string without_credentials(std::string_view url);

} // namespace vandrel
