#include "services/url.h"

namespace vandrel
{

std::string url_encode(std::string_view value)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    for (const char ch : value)
    {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~')
            out += ch;
        else
        {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string url_origin(std::string_view url)
{
    std::string lower;
    for (const char c : url.substr(0, url.find_first_of("/?#", url.find("://") + 3)))
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const bool http = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    if (!http || lower.find("://") + 3 >= lower.size() || lower.find('@') != std::string::npos)
        return {};
    return lower;
}

std::string url_host(std::string_view url)
{
    const std::string origin = url_origin(url);
    if (origin.empty())
        return {};
    std::string host = origin.substr(origin.find("://") + 3);
    if (!host.empty() && host[0] == '[')
        return host.substr(0, host.find(']') + 1);
    return host.substr(0, host.find(':'));
}

std::string resolve_against(std::string_view origin, std::string_view url)
{
    if (!url.empty() && url[0] == '/' && (url.size() < 2 || url[1] != '/'))
        return std::string(origin) + std::string(url);
    return std::string(url);
}

namespace
{
/// Where the credentials of url end: its last "@" after the scheme, or npos.
std::size_t credentials_end(std::string_view url, std::size_t start)
{
    const std::size_t at = url.rfind('@');
    return at == std::string_view::npos || at < start ? std::string_view::npos : at;
}

std::string percent_decoded(std::string_view text)
{
    const auto hex = [](char c) -> int
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0)
        {
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        }
        else
            out += text[i];
    }
    return out;
}
} // namespace

std::string without_credentials(std::string_view url)
{
    const std::size_t scheme = url.find("://");
    const std::size_t start = scheme == std::string_view::npos ? 0 : scheme + 3;
    const std::size_t at = credentials_end(url, start);
    if (at == std::string_view::npos)
        return std::string(url);
    return std::string(url.substr(0, start)) + std::string(url.substr(at + 1));
}

ProxyParts split_proxy(std::string_view url)
{
    ProxyParts parts;
    parts.address = without_credentials(url);
    const std::size_t scheme = url.find("://");
    const std::size_t start = scheme == std::string_view::npos ? 0 : scheme + 3;
    const std::size_t at = credentials_end(url, start);
    if (at == std::string_view::npos)
        return parts;
    const std::string_view credentials = url.substr(start, at - start);
    const std::size_t colon = credentials.find(':');
    parts.user = percent_decoded(credentials.substr(0, colon));
    if (colon != std::string_view::npos)
        parts.password = percent_decoded(credentials.substr(colon + 1));
    parts.has_credentials = true;
    return parts;
}

} // namespace vandrel
