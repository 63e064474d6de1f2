#pragma once
/// One-line log events of resource resolution. Info lines are dropped and error lines go to
/// standard error unless a sink is installed.

#include <functional>
#include <string>

namespace vandrel
{

enum class LogLevel
{
    Info,
    Error
};

using LogSink = std::function<void(LogLevel, const std::string&)>;

/// Replaces the log destination; an empty sink restores the default.
void set_log_sink(LogSink sink);

void log_info(const std::string& line);
void log_error(const std::string& line);

} // namespace vandrel
