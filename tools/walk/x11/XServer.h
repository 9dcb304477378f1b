#pragma once
// A virtual X server of the walk's own (Xvfb), started for one walk and ended
// with it: on a display number free in a given range, or on any free one.
#include <optional>
#include <string>
#include <sys/types.h>

class XServer {
public:
    // Starts Xvfb on the first display of [first, last] it can take; with no
    // range, on a free display it chooses itself. Check started().
    XServer(std::optional<std::pair<int, int>> range);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool started() const { return m_display >= 0; }
    // ":N", for DISPLAY.
    std::string name() const { return ":" + std::to_string(m_display); }
    // Why it could not start.
    const std::string& error() const { return m_error; }

private:
    bool Start(std::optional<int> display);

    pid_t m_process = -1;
    int m_display = -1;
    std::string m_error;
};
