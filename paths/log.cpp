/*
 * Sends log lines to a replaceable sink kept in a function-local static. The sink receives both
 * levels; without one, error lines go to standard error and info lines are dropped.
 */
#include "paths/log.h"

#include <iostream>

namespace vandrel
{
namespace
{
LogSink& sink()
{
    static LogSink s;
    return s;
}

void emit(LogLevel level, const std::string& line)
{
    if (sink())
    {
        sink()(level, line);
        return;
    }
    if (level == LogLevel::Error)
        std::cerr << line << std::endl;
}
} // namespace

void set_log_sink(LogSink s)
{
    sink() = std::move(s);
}
void log_info(const std::string& line)
{
    emit(LogLevel::Info, line);
}
void log_error(const std::string& line)
{
    emit(LogLevel::Error, line);
}

} // namespace vandrel
