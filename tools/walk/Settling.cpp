#include "tools/walk/Settling.h"

#include "frame/ui/MainFrame.h"

#include <QApplication>

#include <utility>

namespace {

// Work that runs longer than this no longer holds the walk until it ends:
// the walk goes on, as a user would who does not wait, and notes it (such a
// seed may not replay).
constexpr std::chrono::seconds kLongestWait{5};

QWidget* Front()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::activeModalWidget();
}

} // namespace

Settling::Settling(frame::CMainFrame& frame, std::function<bool()> workRunning)
    : m_frame(frame)
    , m_workRunning(std::move(workRunning))
{
}

bool Settling::Wait(const std::function<void(const std::string&)>& note)
{
    const bool running = m_frame.longStepRunning() || (m_workRunning && m_workRunning());
    if (!running) {
        m_waiting = false;
        m_gaveUp = false;
    } else if (!m_waiting) {
        m_waiting = true;
        m_frontAtStart = Front();
        m_waitStart = std::chrono::steady_clock::now();
        return true;
    } else if (!m_gaveUp) {
        QWidget* front = Front();
        const bool askedByTheWork = front && front != m_frontAtStart;
        if (!askedByTheWork) {
            if (std::chrono::steady_clock::now() - m_waitStart < kLongestWait)
                return true;
            if (note)
                note("the walk goes on while the program's work runs longer than " +
                     std::to_string(kLongestWait.count()) + " s");
            m_gaveUp = true;
        }
    }
    // The always visible commands show what they offer now, as the frame's
    // timer shows it a moment later.
    if (!m_frame.longStepRunning())
        m_frame.UpdateBarCommands();
    return false;
}
