#pragma once
/// Failures of a translation request, told apart by kind.

#include "common/failure.h"

#include <string>

namespace vandrel
{

enum class TranslateFailure
{
    Network,      ///< no connection, a time-out, a reply cut short
    Blocked,      ///< 429, or 403 with the "unusual traffic" page
    HtmlPage,     ///< 200 with an HTML page instead of data
    AllBlocked,   ///< every request shape of the chain was blocked
    Rejected,     ///< 400/413/414: request too long or malformed
    ServiceError, ///< 5xx or another unexpected status
    OffHost,      ///< a redirect off the service's hosts
    Cancelled,    ///< the user cancelled the request
    TooLarge,     ///< reply over the size cap
    BadReply      ///< JSON without the expected shape
};

using TranslateError = Failure<TranslateFailure>;

} // namespace vandrel
