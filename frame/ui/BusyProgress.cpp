/*
 * Brackets a long step on the window thread: construction begins it on the frame, the passes
 * report through the callbacks from Pass, and End or the destructor closes it. A report turns its
 * counts into a percent, shows it and pumps events, and its result tells the step whether to go
 * on.
 */
#include "frame/ui/BusyProgress.h"

#include "frame/ui/MainFrame.h"

#include <QApplication>

namespace frame {

CBusyProgress::CBusyProgress(CMainFrame* frame, std::vector<double> shares)
    : m_frame(frame)
    , m_progress(std::move(shares))
    , m_running(frame != nullptr)
{
    if (m_frame)
        m_frame->BeginLongStep();
}

CBusyProgress::~CBusyProgress()
{
    End();
}

void CBusyProgress::End()
{
    SetWaitCursor(false);
    if (!m_running)
        return;
    m_running = false;
    m_frame->ShowProgress(-1);
    m_frame->EndLongStep();
}

std::function<bool(int64_t, int64_t)> CBusyProgress::Pass(size_t pass)
{
    return [this, pass](int64_t done, int64_t total) { return Report(pass, done, total); };
}

bool CBusyProgress::Report(size_t pass, int64_t done, int64_t total)
{
    if (!m_running)
        return true;
    if (m_frame->closeWanted())
        return false;
    SetWaitCursor(true);
    const bool grew = m_progress.Advance(pass, done, total);
    const auto now = std::chrono::steady_clock::now();
    // With the percent unchanged, a report 20 ms after the last pump returns here, while one after
    // 60 ms still pumps.
    if (!grew && m_frame->shownProgress() >= 0 && now - m_lastPump < kAnswerEvery)
        return true;
    m_frame->ShowProgress(m_progress.percent());
    m_lastPump = now;
    m_frame->PumpLongStep();
    return !m_frame->closeWanted();
}

void CBusyProgress::SetWaitCursor(bool wait)
{
    if (wait == m_waiting)
        return;
    m_waiting = wait;
    if (wait)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace frame
