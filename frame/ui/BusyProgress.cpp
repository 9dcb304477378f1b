#include "frame/ui/BusyProgress.h"

#include "frame/ui/MainFrame.h"

#include <QApplication>
#include <QEventLoop>

namespace frame {

CBusyProgress::CBusyProgress(CMainFrame* frame, std::vector<double> shares)
    : m_frame(frame)
    , m_progress(std::move(shares))
{
}

CBusyProgress::~CBusyProgress()
{
    End();
}

void CBusyProgress::End()
{
    SetWaitCursor(false);
    if (m_frame)
        m_frame->ShowProgress(-1);
}

std::function<void(int32_t, int32_t)> CBusyProgress::Pass(size_t pass)
{
    return [this, pass](int32_t done, int32_t total) { Report(pass, done, total); };
}

void CBusyProgress::Report(size_t pass, int32_t done, int32_t total)
{
    if (!m_frame)
        return;
    SetWaitCursor(true);
    if (!m_progress.Advance(pass, done, total) && m_frame->shownProgress() >= 0)
        return;
    m_frame->ShowProgress(m_progress.percent());
    // Painting, but neither input nor the editor's messages: they could
    // change the project while it is read or written.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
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
