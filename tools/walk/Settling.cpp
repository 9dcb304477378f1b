/*
 * Decides, one poll at a time, whether the walk may act. State kept between calls tells the first
 * sight of running work, which records the front window and the time, from later polls, which are
 * measured against both; the end of the work clears it.
 */
#include "tools/walk/Settling.h"

#include "tools/walk/WalkWidgets.h"

#include "frame/ui/MainFrame.h"

#include <QApplication>

#include <utility>

Settling::Settling(frame::CMainFrame& frame, std::function<bool()> workRunning, std::chrono::milliseconds longestWait)
    : m_frame(frame)
    , m_workRunning(std::move(workRunning))
    , m_longestWait(longestWait)
{
}

QWidget* Settling::Front() const
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return walk_widgets::LongStepQuestion(m_frame);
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
        // A window already in front when the wait began does not count; only a different one lets
        // the walk act early.
        const bool askedByTheWork = front && front != m_frontAtStart;
        if (askedByTheWork) {
            // Once answered, the work goes on: the walk waits for it anew.
            m_waitStart = std::chrono::steady_clock::now();
        } else {
            // With a limit of 5 s, a poll at 4.9 s still waits and one at 5 s gives up. Later
            // polls skip this branch, so the note comes once per wait.
            if (std::chrono::steady_clock::now() - m_waitStart < m_longestWait)
                return true;
            if (note)
                note("the walk goes on while the program's work runs longer than " +
                     std::to_string(std::chrono::duration_cast<std::chrono::seconds>(m_longestWait).count()) + " s");
            m_gaveUp = true;
        }
    }
    // The always visible commands show what they offer now, as the frame's
    // timer shows it a moment later.
    if (!m_frame.longStepRunning())
        m_frame.UpdateBarCommands();
    return false;
}
