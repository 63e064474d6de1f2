/*
 * Parses JSON through the library's own tree builder, subclassed so that each opening object or
 * array counts one level of nesting and any level past the bound aborts the parse.
 * parse_json_bounded then reports any failure as a discarded value, not an exception.
 */
#include "common/bounded_json.h"

namespace vandrel
{
namespace
{
using json = nlohmann::json;
using DomParser = nlohmann::detail::json_sax_dom_parser<json>;

/// The library's own tree builder, stopped as soon as the nesting passes the bound.
class BoundedSax : public DomParser
{
public:
    BoundedSax(json& result, std::size_t max_depth) : DomParser(result, false), max_(max_depth) {}

    // The depth is counted before the check: with a bound of 256, the 257th nested opening returns
    // false and stops the parse.
    bool start_object(std::size_t n) { return ++depth_ <= max_ && DomParser::start_object(n); }
    bool end_object() { return --depth_, DomParser::end_object(); }
    bool start_array(std::size_t n) { return ++depth_ <= max_ && DomParser::start_array(n); }
    bool end_array() { return --depth_, DomParser::end_array(); }

private:
    std::size_t max_;
    std::size_t depth_ = 0;
};
} // namespace

json parse_json_bounded(std::string_view text, std::size_t max_depth)
{
    json result;
    BoundedSax sax(result, max_depth);
    const bool ok =
        json::sax_parse(text.begin(), text.end(), &sax, json::input_format_t::json, true, false);
    if (!ok || sax.is_errored())
        return json(json::value_t::discarded);
    return result;
}

} // namespace vandrel
