#pragma once
#include "frame/ui/DocView.h"
#include "frame/ui/InformationSide.h"
#include "frame/ui/ProjectWindow.h"

namespace frame {

// The child frame of the information window: it takes its first placement
// when it shows, hands text and placement to the application when it closes,
// and passes the drawing-tool commands on to the active graph window. A
// project keeps its placement and stacking position.
class CLogFrame : public CMDIChildWnd, public ProjectWindow {
public:
    CLogFrame(CView* view, InformationSide& information);

    QMdiSubWindow* stackingKey() override { return this; }
    void CaptureRecord(ProjectImage& image, int32_t order) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    InformationSide& m_information;
    bool m_placed = false;
};

} // namespace frame
