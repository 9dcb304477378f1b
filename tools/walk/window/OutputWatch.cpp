#include "tools/walk/window/OutputWatch.h"

#include <cstdio>

namespace {

// How the sanitizers begin a report: an error of AddressSanitizer or
// LeakSanitizer, a fatal signal they caught, a finding of
// UndefinedBehaviorSanitizer.
constexpr const char* kReportMarks[] = {"==ERROR: ", ":DEADLYSIGNAL", ": runtime error: "};

} // namespace

void OutputWatch::Line(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_report)
        return;
    for (const char* mark : kReportMarks) {
        if (line.find(mark) != std::string::npos) {
            m_report = line;
            return;
        }
    }
}

std::optional<std::string> OutputWatch::report() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_report;
}
