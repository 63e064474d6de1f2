/*
 * Binds the --check-services flag and, when it is given, runs the service checks with the settings
 * in force, prints one line per check, and returns the service-failure status if the report says
 * any failed.
 */
#include "cli/check_command.h"

#include "actions/service_check.h"
#include "cli/command_support.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace vandrel::cli
{

void add_check(CLI::App& app, CheckOptions& o)
{
    app.add_flag("--check-services", o.check,
                 "Send one small request through each translation shape and fetch a known "
                 "video's transcript through each client identity; print one line for each");
}

int run_check()
{
    const Startup c = context();
    return report_checks(check_services(c.services), std::cout) ? kOk : kServiceFailure;
}

} // namespace vandrel::cli
