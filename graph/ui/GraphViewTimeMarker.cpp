// CGraphView's current-time marker: the commands that show and hide it; it is
// drawn with the other lines.
#include "frame/CommandIds.h"
#include "frame/MessageBoxes.h"
#include "frame/ui/MainFrame.h"
#include "graph/GraphStrings.h"
#include "graph/TimeMarker.h"
#include "graph/ui/GraphView.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

void CGraphView::RegisterTimeMarkerCommands()
{
    OnCommand(
        cmd::ShowTimeMarker,
        [this] {
            // The menu offers hiding in the same place once a marker is shown.
            if (FindTimeMarker(m_state) >= 0)
                OnHideTimeMarker();
            else
                OnShowTimeMarker();
        },
        [this](frame::CCmdUI& ui) {
            const bool shown = FindTimeMarker(m_state) >= 0;
            ui.SetText(platform::loadString(shown ? graphString::HideTimeMarker : graphString::ShowTimeMarker));
        });
    OnCommand(
        cmd::HideTimeMarker, [this] { OnHideTimeMarker(); },
        [this](frame::CCmdUI& ui) { ui.Enable(FindTimeMarker(m_state) >= 0); });
}

void CGraphView::OnShowTimeMarker()
{
    if (m_state.m_isTimeGraph == 0) {
        frame::ShowMessageBox(platform::languageStrings().get(), window(),
                              platform::loadString(graphString::TimeMarkerOnlyInTimeGraphs), m_state.m_title.c_str(),
                              platform::mb::Ok | platform::mb::IconStop);
        return;
    }
    const frame::TimeMarkerFormat& format = m_parts.frame.graphs().timeMarkerFormat();
    AddTimeMarker(m_state, format.color, format.width, format.style);
    update();
}

void CGraphView::OnHideTimeMarker()
{
    RemoveTimeMarker(m_state);
    update();
}
