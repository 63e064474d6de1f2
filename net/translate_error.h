#pragma once
/// Failures of a translation request, told apart by kind.

#include <stdexcept>
#include <string>

namespace vandrel
{

enum class TranslateFailure
{
    Network,      ///< no connection, a time-out, a reply cut short
    Blocked,      ///< 429/403 "unusual traffic" page
    HtmlPage,     ///< 200 with an HTML page instead of data
    Rejected,     ///< 400/413/414: request too long or malformed
    ServiceError, ///< 5xx or another unexpected status
    TooLarge,     ///< reply over the size cap
    BadReply      ///< JSON without the expected shape
};

class TranslateError : public std::runtime_error
{
public:
    TranslateError(TranslateFailure kind, const std::string& what)
        : std::runtime_error(what), kind_(kind)
    {
    }
    TranslateFailure kind() const { return kind_; }

private:
    TranslateFailure kind_;
};

} // namespace vandrel
