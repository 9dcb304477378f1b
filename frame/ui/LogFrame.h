#pragma once
#include "frame/ui/DocView.h"

#include <QRect>

namespace frame {

class CInformationWindow;

// The child frame of the information window: it takes its first placement
// when it shows, hands text and placement to the application when it closes,
// and passes the drawing-tool commands on to the active graph window.
class CLogFrame : public CMDIChildWnd {
public:
    CLogFrame(CView* view, CInformationWindow& information);

    // The rectangle of the window when it is neither maximized nor minimized.
    QRect normalGeometry() const { return m_normal; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void RememberNormalGeometry();
    // The graph window that was active last, or null.
    CView* ActiveGraph() const;
    void ForwardToActiveGraph(int id);
    void UpdateForActiveGraph(CCmdUI& ui);

    CInformationWindow& m_information;
    QRect m_normal;
    bool m_placed = false;
};

} // namespace frame
