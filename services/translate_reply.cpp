#include "services/translate_reply.h"

#include "common/bounded_json.h"
#include "services/translate_error.h"
#include "services/url.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace vandrel
{
namespace
{
nlohmann::json parse_array(std::string_view body)
{
    const auto first = body.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos || body[first] != '[')
        throw TranslateError(TranslateFailure::HtmlPage, "reply is not JSON data");
    nlohmann::json doc = parse_json_bounded(body);
    if (doc.is_discarded() || !doc.is_array())
        throw TranslateError(TranslateFailure::BadReply, "reply is not a JSON array");
    return doc;
}

/// Whether host is one of Google's: google.com, google.de, www.google.co.uk, and
/// googleapis.com, with their sub-domains.
bool is_google_host(std::string host)
{
    host = host.substr(0, host.find(':'));
    std::vector<std::string> labels;
    for (std::size_t start = 0;;)
    {
        const std::size_t dot = host.find('.', start);
        labels.push_back(host.substr(start, dot - start));
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    const std::size_t n = labels.size();
    if (n >= 2 && labels[n - 2] == "googleapis" && labels[n - 1] == "com")
        return true;
    // "google" followed by one or two short labels: a country's or a generic ending.
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (labels[i] == "google" && n - i - 1 <= 2)
            return std::all_of(labels.begin() + i + 1, labels.end(),
                               [](const std::string& l) { return !l.empty() && l.size() <= 3; });
    return false;
}

[[noreturn]] void bad_shape(const char* what)
{
    throw TranslateError(TranslateFailure::BadReply, what);
}
} // namespace

bool is_block_redirect(const std::string& location, const std::vector<std::string>& own_origins)
{
    const std::string origin = url_origin(location);
    if (origin.empty())
        return false;
    const std::string rest = location.substr(origin.size());
    if (rest.rfind("/sorry/", 0) != 0 && rest != "/sorry")
        return false;
    for (const auto& own : own_origins)
        if (url_origin(own) == origin)
            return true;
    return is_google_host(origin.substr(origin.find("://") + 3));
}

std::string parse_single_reply(std::string_view body, bool input_empty)
{
    const nlohmann::json doc = parse_array(body);
    if (doc.empty() || doc[0].is_null())
    {
        if (input_empty)
            return {};
        bad_shape("reply holds no sentences");
    }
    if (!doc[0].is_array())
        bad_shape("sentences are not an array");
    std::string out;
    bool any = false;
    for (const auto& segment : doc[0])
    {
        if (!segment.is_array() || segment.empty())
            bad_shape("a sentence is not an array");
        if (segment[0].is_null())
            continue; // a transliteration row
        if (!segment[0].is_string())
            bad_shape("a sentence's translation is not a string");
        out += segment[0].get_ref<const std::string&>();
        any = true;
    }
    // Transliteration rows alone are no translation of a text.
    if (!any && !input_empty)
        bad_shape("reply holds no translated sentence");
    return out;
}

std::string parse_t_reply(std::string_view body)
{
    const nlohmann::json doc = parse_array(body);
    if (doc.empty())
        bad_shape("fallback reply is empty");
    const nlohmann::json& first = doc[0];
    if (first.is_string())
        return first.get<std::string>();
    if (first.is_array() && !first.empty() && first[0].is_string())
        return first[0].get<std::string>();
    bad_shape("fallback reply has no translation");
}

} // namespace vandrel
