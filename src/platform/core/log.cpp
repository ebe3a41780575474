// Console sink writes info to stdout and warnings/errors to stderr, one line each.
#include "platform/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

std::mutex& sink_mutex() {
    static std::mutex m;
    return m;
}

LogSink& current_sink() {
    static LogSink sink;
    return sink;
}

void console_sink(const LogRecord& record) {
    FILE* out = record.level == LogLevel::INFO ? stdout : stderr;
    const char* prefix = record.level == LogLevel::ERROR     ? "ERROR: "
                         : record.level == LogLevel::WARNING ? "WARNING: "
                                                             : "";
    std::fprintf(out, "%s%s\n", prefix, record.line.c_str());
    std::fflush(out);
}

void emit(LogLevel level, std::string_view tag, std::string_view message) {
    LogRecord record;
    record.level = level;
    record.line.reserve(tag.size() + message.size() + 3);
    record.line += '[';
    record.line += tag;
    record.line += "] ";
    record.line += message;
    std::lock_guard<std::mutex> lock(sink_mutex());
    if (current_sink()) {
        current_sink()(record);
    } else {
        console_sink(record);
    }
}

}  // namespace

LogSink set_log_sink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sink_mutex());
    LogSink previous = std::move(current_sink());
    current_sink() = std::move(sink);
    return previous;
}

void log_info(std::string_view tag, std::string_view message) {
    emit(LogLevel::INFO, tag, message);
}
void log_warning(std::string_view tag, std::string_view message) {
    emit(LogLevel::WARNING, tag, message);
}
void log_error(std::string_view tag, std::string_view message) {
    emit(LogLevel::ERROR, tag, message);
}

std::string str_format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    if (needed > 0) {
        out.resize(static_cast<size_t>(needed));
        std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    }
    va_end(args);
    return out;
}
