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

std::string resolve_against(std::string_view origin, std::string_view url)
{
    if (!url.empty() && url[0] == '/' && (url.size() < 2 || url[1] != '/'))
        return std::string(origin) + std::string(url);
    return std::string(url);
}

std::string without_credentials(std::string_view url)
{
    const std::size_t scheme = url.find("://");
    const std::size_t start = scheme == std::string_view::npos ? 0 : scheme + 3;
    const std::size_t end = url.find_first_of("/?#", start);
    const std::size_t at = url.substr(0, end).rfind('@');
    if (at == std::string_view::npos || at < start)
        return std::string(url);
    return std::string(url.substr(0, start)) + std::string(url.substr(at + 1));
}

} // namespace vandrel
