/*
 * Turns the service's JSON array replies into translated text, throwing TranslateError when a
 * reply is not data or lacks the expected shape. Both parsers go through parse_array, which
 * separates a page that is not JSON (HtmlPage) from malformed JSON (BadReply) before either looks
 * at the content.
 */
#include "net/translate_reply.h"

#include "common/bounded_json.h"
#include "net/translate_error.h"

#include <nlohmann/json.hpp>

namespace vandrel
{
namespace
{
nlohmann::json parse_array(std::string_view body)
{
    // Only the first non-blank byte is checked: anything but '[', such as an HTML page starting
    // with '<', is HtmlPage, while a '[' that then fails to parse is BadReply.
    const auto first = body.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos || body[first] != '[')
        throw TranslateError(TranslateFailure::HtmlPage, "reply is not JSON data");
    nlohmann::json doc = parse_json_bounded(body);
    if (doc.is_discarded() || !doc.is_array())
        throw TranslateError(TranslateFailure::BadReply, "reply is not a JSON array");
    return doc;
}

[[noreturn]] void bad_shape(const char* what)
{
    throw TranslateError(TranslateFailure::BadReply, what);
}
} // namespace

std::string parse_single_reply(std::string_view body, bool input_empty)
{
    const nlohmann::json doc = parse_array(body);
    // An empty array or a null sentence list is the normal reply to empty input; for non-empty
    // input it is a fault.
    if (doc.empty() || doc[0].is_null())
    {
        if (input_empty)
            return {};
        bad_shape("reply holds no sentences");
    }
    if (!doc[0].is_array())
        bad_shape("sentences are not an array");
    std::string out;
    // The result joins each segment's first element: [[["Hola. ","Hello. "],["Adiós","Bye"]]]
    // gives "Hola. Adiós".
    for (const auto& segment : doc[0])
    {
        if (!segment.is_array() || segment.empty())
            bad_shape("a sentence is not an array");
        if (segment[0].is_null())
            continue; // a transliteration row
        if (!segment[0].is_string())
            bad_shape("a sentence's translation is not a string");
        out += segment[0].get_ref<const std::string&>();
    }
    return out;
}

std::string parse_t_reply(std::string_view body)
{
    const nlohmann::json doc = parse_array(body);
    if (doc.empty())
        bad_shape("fallback reply is empty");
    const nlohmann::json& first = doc[0];
    // Both shapes are accepted: ["Hallo"] and [["Hallo","de"]] each give "Hallo".
    if (first.is_string())
        return first.get<std::string>();
    if (first.is_array() && !first.empty() && first[0].is_string())
        return first[0].get<std::string>();
    bad_shape("fallback reply has no translation");
}

} // namespace vandrel
