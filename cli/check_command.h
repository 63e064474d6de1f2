#pragma once
/// vandrel --check-services: one line per translation shape and client identity.

namespace CLI
{
class App;
}

namespace vandrel::cli
{

struct CheckOptions
{
    bool check = false;
};

/// The flag, bound to o.
void add_check(CLI::App& app, CheckOptions& o);

int run_check();

} // namespace vandrel::cli
