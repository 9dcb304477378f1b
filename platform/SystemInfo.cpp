/*
 * Answers questions about the running process and its machine from Linux sources: /proc, the
 * scheduler and the processor's feature flags. Nothing is cached, so each call asks again.
 * Failures show up as plain values: an empty path, 0 bytes, or one processor.
 */
#include "SystemInfo.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sched.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace platform {

std::string programPath()
{
    std::vector<char> buffer(4096);
    // readlink writes no terminating zero, so the string is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0)
        return {};
    return std::string(buffer.data(), static_cast<size_t>(length));
}

std::string programFolder()
{
    std::string path = programPath();
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // A program directly in the root keeps "/", as cutting at the slash would leave nothing.
    return slash == 0 ? "/" : path.substr(0, slash);
}

namespace {

// Reads "Key:   123 kB" from a /proc file; returns bytes, or 0 when absent.
uint64_t readProcKilobytes(const char* file, const std::string& key)
{
    std::ifstream in(file);
    // With the colon the whole key must match, not just the start of a longer one.
    const std::string prefix = key + ":";
    std::string line;
    while (std::getline(in, line)) {
        // strtoull skips the blanks and stops at " kB": "VmRSS:   16 kB" gives 16 * 1024 = 16384.
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::strtoull(line.c_str() + prefix.size(), nullptr, 10) * 1024;
    }
    return 0;
}

} // namespace

MemoryStatus systemMemory()
{
    MemoryStatus status;
    status.totalPhysical = readProcKilobytes("/proc/meminfo", "MemTotal");
    status.availablePhysical = readProcKilobytes("/proc/meminfo", "MemAvailable");
    return status;
}

uint64_t processMemoryBytes()
{
    return readProcKilobytes("/proc/self/status", "VmRSS");
}

int processorCount()
{
    cpu_set_t set;
    // The affinity mask comes first because it can allow fewer processors than are online. The
    // call fails when the kernel's mask is larger than cpu_set_t; then the online count serves,
    // and at least 1 is returned.
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        int count = CPU_COUNT(&set);
        if (count > 0)
            return count;
    }
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

bool processorHasFma()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("fma");
#else
    return false;
#endif
}

bool processorHasAvx2()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

int64_t highResolutionCounter()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t highResolutionFrequency()
{
    // The counter is in nanoseconds, so this must change together with its duration_cast.
    return 1000000000;
}

} // namespace platform
