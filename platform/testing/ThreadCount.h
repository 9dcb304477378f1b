#pragma once
#include <dirent.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

// Threads of this process, counted in /proc/self/task. Qt's global thread
// pool keeps idle workers ("Thread (pooled)") for a while after the widgets
// used them; they belong to Qt, not to the program, and are not counted.
inline int threadCount()
{
    int count = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return 0;
    while (dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        count += name != "Thread (pooled)";
    }
    closedir(tasks);
    return count;
}

// Waits up to a second until at most `count` threads are left and says
// whether it came to that. A worker that has reported its end may still be
// leaving the system for a moment (a detached thread cannot be joined).
inline bool threadCountFallsTo(int count)
{
    for (int i = 0; i < 200 && threadCount() > count; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return threadCount() <= count;
}
