#pragma once
/// Failures of a translation request, told apart by kind.

#include "net/failure.h"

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

using TranslateError = Failure<TranslateFailure>;

} // namespace vandrel
