// One logger for the whole program: every line begins with the writer's class tag in
// square brackets, and tests swap the sink to read what was said.
#pragma once

#include <functional>
#include <string>
#include <string_view>

enum class LogLevel { INFO, WARNING, ERROR };

struct LogRecord {
    LogLevel level = LogLevel::INFO;
    std::string line;  // "[Tag] message", byte-exact UTF-8
};

using LogSink = std::function<void(const LogRecord&)>;

// Replaces the sink; an empty function restores the console sink. Returns the previous one.
LogSink set_log_sink(LogSink sink);

void log_info(std::string_view tag, std::string_view message);
void log_warning(std::string_view tag, std::string_view message);
void log_error(std::string_view tag, std::string_view message);

// printf-style formatting for log texts, which the game writes as "%s" / "%d" patterns.
std::string str_format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
