// CGraphView's commands on its axes: the current time typed as a value, and
// the sheet "Margins and axis options".
#include "frame/DialogStrings.h"
#include "frame/ui/MainFrame.h"
#include "graph/GraphCommands.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/SpecValueDlg.h"
#include "platform/StringTable.h"

void CGraphView::RegisterAxisCommands()
{
    OnCommand(graphCmd::CurrentTimeValue, [this] { OnCurrentTimeValue(); });
}

void CGraphView::OnCurrentTimeValue()
{
    frame::RegisterDialogStrings();
    const double shown = m_state.m_timeMultiplier * m_state.m_currentTime;
    double value = shown;
    CSpecValueDlg dialog(&value, "t =", platform::loadString(frame::ids::CurrentTimeName), numberFormat(), this);
    if (dialog.exec() != QDialog::Accepted || value == shown)
        return;
    m_state.m_currentTime = value / m_state.m_timeMultiplier;
    // Publishes the new time to the time bar when this graph is the active one.
    ShowNewTimeState();
    if (m_state.m_tSync != 0)
        m_parts.frame.SyncGraphsTime(false, m_state.m_windowNumber);
}
