/*
 * Writes the walk's lines to a file or standard error and keeps the newest in a ring of fixed
 * buffers, from which a failure report prints them. Action and Note both go through Write, which
 * fills the ring under a mutex; ReportFailure reads it without one. ReportFatalErrors must be
 * called for fatal errors to reach the report: it stores this log in g_reportingLog, which the
 * terminate handler and the signal or sanitizer callback read. The destructor clears that pointer
 * again.
 */
#include "tools/walk/common/WalkLog.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <execinfo.h>
#include <typeinfo>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// The log whose failure report a fatal error prints.
const WalkLog* g_reportingLog = nullptr;

// write may take only part of the text, so the rest is offered again; an error ends the output
// quietly.
void WriteText(const char* text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = ::write(STDERR_FILENO, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= static_cast<size_t>(written);
    }
}

// A decimal number without the C library's formatting, for signal handlers.
void WriteNumber(uint64_t value)
{
    char digits[24];
    // Fills the buffer from its end: 305 puts down 5, 0, 3. The largest 64-bit value has 20
    // digits, so 24 bytes hold it with the terminator.
    size_t at = sizeof digits;
    digits[--at] = '\0';
    do {
        digits[--at] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    WriteText(digits + at);
}

#if defined(__SANITIZE_ADDRESS__)
void OnSanitizerReport()
{
    if (g_reportingLog)
        g_reportingLog->ReportFailure("a sanitizer reported an error (above)");
}
#else
void OnFatalSignal(int signal)
{
    if (g_reportingLog)
        g_reportingLog->ReportFailure(signal == SIGSEGV       ? "SIGSEGV"
                                          : signal == SIGABRT ? "SIGABRT"
                                          : signal == SIGBUS  ? "SIGBUS"
                                          : signal == SIGFPE  ? "SIGFPE"
                                                              : "SIGILL");
    // Without the default action back in place, the raise would enter this handler again; with it,
    // the process dies of the signal itself.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#endif

// An exception nobody caught: the stack still holds the frames that threw
// it (nothing was unwound), so it is printed before the walk's report.
void OnTerminate()
{
    WriteText("\nwalk: uncaught exception");
    if (std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::exception& exception) {
            WriteText(" ");
            WriteText(typeid(exception).name());
            WriteText(": ");
            WriteText(exception.what());
        } catch (...) {
        }
    }
    WriteText("\n");
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_print_stack_trace();
#else
    void* frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
#endif
    if (g_reportingLog)
        g_reportingLog->ReportFailure("an exception nobody caught (above)");
    // Calling abort instead would raise SIGABRT, and OnFatalSignal would print a second report.
    std::_Exit(134);
}

} // namespace

WalkLog::WalkLog(const char* walk, uint64_t seed, const std::string& path)
    : m_walk(walk)
    , m_seed(seed)
{
    if (!path.empty()) {
        m_file = std::fopen(path.c_str(), "w");
        // Stays false for standard error, so the destructor does not close it, also where the file
        // could not be opened.
        m_ownsFile = m_file != nullptr;
    }
    if (!m_file)
        m_file = stderr;
}

WalkLog::~WalkLog()
{
    if (g_reportingLog == this)
        g_reportingLog = nullptr;
    if (m_ownsFile)
        std::fclose(m_file);
}

void WalkLog::Action(const std::string& text)
{
    const int number = ++m_actions;
    Write("#" + std::to_string(number) + " " + text);
}

void WalkLog::Note(const std::string& text)
{
    Write("   " + text);
}

void WalkLog::Write(const std::string& text)
{
    std::string line = text;
    // An empty folder must skip the loop: find would match it at once, forever.
    for (size_t at = m_folder.empty() ? std::string::npos : line.find(m_folder); at != std::string::npos;
         at = line.find(m_folder, at))
        line.replace(at, m_folder.size(), "<sandbox>/");
    std::lock_guard<std::mutex> guard(m_mutex);
    std::fprintf(m_file, "%s\n", line.c_str());
    std::fflush(m_file);
    std::array<char, kLineBytes>& kept = m_lastLines[m_lineCount.load() % kKept];
    // A longer line is cut to 239 bytes in the ring only; the file gets it whole.
    const size_t length = std::min(line.size(), kLineBytes - 1);
    std::memcpy(kept.data(), line.data(), length);
    kept[length] = '\0';
    // Counted after the copy, so that a report does not count a line whose copy is unfinished.
    ++m_lineCount;
}

void WalkLog::ReportFailure(const char* reason) const
{
    WriteText("\n");
    WriteText(m_walk);
    WriteText(" FAILED: ");
    WriteText(reason);
    WriteText("\nseed ");
    WriteNumber(m_seed);
    WriteText(", after action ");
    WriteNumber(static_cast<uint64_t>(m_actions.load()));
    WriteText("; replay with: ");
    WriteText(m_walk);
    WriteText(" --seed ");
    WriteNumber(m_seed);
    WriteText(" --actions ");
    WriteNumber(static_cast<uint64_t>(m_actions.load()));
    WriteText("\nlast lines of the walk:\n");
    const size_t count = m_lineCount.load();
    // With 45 lines written, i runs from 5 to 44, and slots 5 to 39 come before 0 to 4, oldest
    // first.
    for (size_t i = count > kKept ? count - kKept : 0; i < count; ++i) {
        WriteText(m_lastLines[i % kKept].data());
        WriteText("\n");
    }
}

void WalkLog::ReportFatalErrors()
{
    g_reportingLog = this;
    std::set_terminate(OnTerminate);
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers handle the fatal signals themselves and print their own
    // report first; this adds the walk's.
    __sanitizer_set_death_callback(OnSanitizerReport);
#else
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(signal, OnFatalSignal);
#endif
}
