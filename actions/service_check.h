#pragma once
/// A check of the live services: one tiny request through each translation shape and one
/// transcript fetch through each client identity, with the settings in force.

#include "services/service_settings.h"

#include <ostream>
#include <string>
#include <vector>

namespace vandrel
{

struct CheckLine
{
    std::string service; ///< "translate" or "transcript"
    std::string name;    ///< the shape's name or the identity's name and version
    std::string outcome; ///< works, blocked, refused version, token needed, offline, ...
    long milliseconds = 0;
    bool works() const { return outcome == "works"; }
};

/// Every shape and identity in order.
std::vector<CheckLine> check_services(const ServiceSettings& settings);

/// Prints one line per check; true when at least one shape of each service works.
bool report_checks(const std::vector<CheckLine>& lines, std::ostream& out);

} // namespace vandrel
