#pragma once

#include <fstream>
#include <string>
#include <sys/resource.h>

// Leaves the process headroom bytes of address space beyond what it maps now, so that (among others) no
// thread can be given its stack: for death tests of work that falls back to the calling thread. False when
// the limit could not be set.
inline bool LeaveAddressSpace(rlim_t headroom)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    rlim_t used = 0;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            used = static_cast<rlim_t>(std::stoull(line.substr(7))) * 1024;
    const rlimit tight{used + headroom, used + headroom};
    return used != 0 && ::setrlimit(RLIMIT_AS, &tight) == 0;
}
