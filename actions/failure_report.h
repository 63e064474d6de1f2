#pragma once
/// One report of any failure that reaches a front end: its kind's name, class and exit
/// status, the program's own text for the windows, and the one line the command line says.

#include "actions/input_failure.h"
#include "actions/probe_failure.h"
#include "common/failure.h"
#include "services/transcript_parse.h"

#include <exception>
#include <optional>
#include <string>

namespace vandrel
{

/// The command line's exit statuses.
enum ExitStatus
{
    kOk = 0,
    kUsage = 2,         ///< the command line is not one of ours
    kBadInput = 3,      ///< a bad link, a file too long or not UTF-8, an unknown code
    kOffline = 4,       ///< no network, or the proxy of the settings failing
    kBlocked = 5,       ///< the service blocked us or limits our rate
    kServiceFailure = 6 ///< any other failure
};

/// The exit status of a failure's class.
int exit_status(FailureClass c);

struct FailureReport
{
    std::string name; ///< "private", "no-transcripts", ...
    FailureClass failure_class = FailureClass::Other;
    int status = kServiceFailure;
    /// The program's own text (the windows' box), empty when the kind has none.
    std::string text;
    /// "name: text (reason)", or "name: reason" for a kind without a text of its own.
    std::string line;
};

/// The report of any exception: the program's failure kinds by their enum, a file that
/// cannot be written as "output", anything else as "failure".
FailureReport report(const std::exception& e);

/// What the user is told when the signed-in route gave way to the guest route.
std::string account_warning(const TranscriptError& e);

} // namespace vandrel
