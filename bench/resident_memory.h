// The process's resident memory, for the benches that watch it grow.
#pragma once

#include <unistd.h>

#include <fstream>

inline double resident_mb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
