// Log capture for tests.
#include "support/log_capture.h"

#include <cstdio>

// Takes over the log sink on construction and gives the earlier one back on destruction, keeping a
// copy of each record in between. One mutex guards the records, so other threads can log while a
// test reads. Nested captures must end in reverse order, or the sink left installed would point at
// a destroyed capture.
LogCapture::LogCapture(bool echo) : _echo(echo) {
    _previous = set_log_sink([this](const LogRecord& r) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _records.push_back(r);
        }
        // Printing happens after the lock is released, so slow output does not hold up readers.
        if (_echo) std::fprintf(stderr, "%s\n", r.line.c_str());
    });
}

LogCapture::~LogCapture() {
    set_log_sink(std::move(_previous));
}

std::vector<LogRecord> LogCapture::records() const {
    std::lock_guard<std::mutex> lock(_mutex);
    // The copy is made under the lock, so later log lines cannot change what the caller holds.
    return _records;
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<std::string> out;
    for (const auto& r : _records) out.push_back(r.line);
    return out;
}

bool LogCapture::has(const std::string& line) const {
    std::lock_guard<std::mutex> lock(_mutex);
    for (const auto& r : _records)
        if (r.line == line) return true;
    return false;
}

bool LogCapture::has(LogLevel level, const std::string& line) const {
    std::lock_guard<std::mutex> lock(_mutex);
    for (const auto& r : _records)
        if (r.level == level && r.line == line) return true;
    return false;
}

size_t LogCapture::count_containing(const std::string& fragment) const {
    std::lock_guard<std::mutex> lock(_mutex);
    size_t n = 0;
    for (const auto& r : _records)
        if (r.line.find(fragment) != std::string::npos) ++n;
    return n;
}

size_t LogCapture::count(LogLevel level) const {
    std::lock_guard<std::mutex> lock(_mutex);
    size_t n = 0;
    for (const auto& r : _records)
        if (r.level == level) ++n;
    return n;
}

size_t LogCapture::size() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _records.size();
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _records.clear();
}
