// Captures log lines for the life of the object, so a test can assert what was said.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/core/log.h"

class LogCapture {
public:
    // `echo` also prints each line, handy when a test fails.
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogRecord> records() const;
    std::vector<std::string> lines() const;
    // Exact line match ("[Tag] message").
    bool has(const std::string& line) const;
    bool has(LogLevel level, const std::string& line) const;
    // Lines containing `fragment`.
    size_t count_containing(const std::string& fragment) const;
    size_t count(LogLevel level) const;
    size_t size() const;
    void clear();

private:
    mutable std::mutex _mutex;
    std::vector<LogRecord> _records;
    LogSink _previous;
    bool _echo;
};
