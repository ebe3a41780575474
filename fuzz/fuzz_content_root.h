// A private content root for fuzz targets that feed data-file loaders: made once per
// process under the temp folder, removed at exit; logs are silenced.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/content_files.h"
#include "platform/core/log.h"

namespace fuzz_support {

inline std::filesystem::path& content_root_dir() {
    static std::filesystem::path dir;
    return dir;
}

inline void remove_content_root() {
    std::error_code ec;
    std::filesystem::remove_all(content_root_dir(), ec);
}

// Writes the fuzz input as the file `rel` below the private content root.
inline void write_content_file(const std::string& rel, const uint8_t* data, size_t size) {
    static const std::filesystem::path root = [] {
        set_log_sink([](const LogRecord&) {});
        auto dir = std::filesystem::temp_directory_path() / ("content_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        ContentFiles::set_root(dir.string());
        content_root_dir() = dir;
        std::atexit(remove_content_root);
        return dir;
    }();
    const std::filesystem::path path = root / rel;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzz_support
