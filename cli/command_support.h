#pragma once
/// What every command shares: the one line and exit status that end it, the settings in
/// force, the output's checks and its writing.

#include "actions/failure_report.h"
#include "actions/startup.h"

#include <filesystem>
#include <string>

namespace vandrel::cli
{

/// A failure that ends the command: its exit status and its one line.
struct Stop
{
    int status;
    std::string line;
};

[[noreturn]] void stop(int status, const std::string& kind, const std::string& text);
/// Ends the command with a failure's report.
[[noreturn]] void stop(const FailureReport& report);

/// What every command works with: the resolved paths and the settings in force, each
/// start-up warning said in one line.
Startup context();

/// Progress on standard error, only when it is a terminal.
void progress(int step, int of, const std::string& what);

/// Before any network work: the output can be written where it is named (empty for
/// standard output).
void check_output(const std::filesystem::path& path);

/// Writes text to path (see write_file_atomic), or to standard output when path is empty.
void put(const std::filesystem::path& path, const std::string& text);

/// reason with its first letter made small, to stand inside a sentence.
std::string lower_reason(std::string reason);

} // namespace vandrel::cli
