// One logger for the whole program: every line begins with the writer's class tag in
// square brackets, and tests swap the sink to read what was said.
#pragma once

#include <functional>
#include <string>
#include <string_view>

enum class LogLevel { INFO, WARNING, ERROR };

struct LogRecord {
    LogLevel level = LogLevel::INFO;
    std::string line;  // "[Tag] message", escaped as below
};

using LogSink = std::function<void(const LogRecord&)>;

// Replaces the sink; an empty function restores the console sink. Returns the previous one.
LogSink set_log_sink(LogSink sink);

void log_info(std::string_view tag, std::string_view message);
void log_warning(std::string_view tag, std::string_view message);
void log_error(std::string_view tag, std::string_view message);

// printf-style formatting for log texts, which the game writes as "%s" / "%d" patterns.
std::string str_format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Every line is escaped on its way out: control characters, escape sequences and text that
// could start a new line or turn text around are written as \n, \x1b, \u2028 and the like, so
// outside text can never forge a line or drive a terminal. A message over this many bytes is
// cut, with a note of its full length.
constexpr size_t LOG_MESSAGE_MAX_BYTES = 4096;
// Outside text (a server's string) is interpolated through this: at most `max_bytes` of it,
// then "… (N bytes)".
constexpr size_t LOG_VALUE_MAX_BYTES = 200;
std::string log_clip(std::string_view text, size_t max_bytes = LOG_VALUE_MAX_BYTES);
// The escaped form of `text`, as a line shows it.
std::string log_escape(std::string_view text);
