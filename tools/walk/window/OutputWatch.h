#pragma once
// What the program under the walk writes (its standard output and error,
// and those of the programs it starts) goes on to the walk's standard error
// as it comes; a sanitizer's report in it is noted, so that the walk fails
// with it even before the program has ended.
#include <mutex>
#include <optional>
#include <string>

class OutputWatch {
public:
    // A line the program wrote; from the thread that reads its output.
    void Line(const std::string& line);
    // The first line of the first sanitizer report; nothing while none came.
    std::optional<std::string> report() const;

private:
    mutable std::mutex m_mutex;
    std::optional<std::string> m_report;
};
