#pragma once
// The Qt side of a stored window placement: a sub-window of the
// multiple-document area placed from the 44-byte image and read back into
// it. Qt keeps no normal rectangle of a maximised or minimised sub-window,
// so this follows it while the window is shown normal; the words of the
// image a sub-window has no place for are kept as they were applied.
#include "core/ViewRecords.h"

#include <QObject>
#include <QRect>
#include <QSize>

class QMdiSubWindow;
class QWidget;

namespace frame {

// The view `view` of a sub-window can be seen: it is shown, its sub-window is
// not minimised, and no maximised sibling hides it.
bool ViewCanBeSeen(const QWidget& view);

class MdiPlacement : public QObject {
public:
    // Watches `window`, which owns it.
    explicit MdiPlacement(QMdiSubWindow& window);

    // Places the window by its normal rectangle (when the image holds one),
    // moved into the area's visible part when it lies wholly outside, and
    // shows it maximised or minimised as the image says.
    void Apply(const WINDOWPLACEMENT& placement);
    // The placement of the window as it is now.
    WINDOWPLACEMENT Capture() const;
    // The window's rectangle when it is neither maximised nor minimised.
    QRect normalGeometry() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The size of the area's visible part; empty outside an area or before
    // the area shows.
    QSize AreaSize() const;
    // Moves a window shown normal into the area when it lies wholly outside.
    void KeepInsideArea();
    // Shows the window normal, maximised or minimised.
    void SetShown(Qt::WindowStates shown);

    QMdiSubWindow& m_window;
    WINDOWPLACEMENT m_kept;
    QRect m_normal;
    // Qt's sub-window forgets that it was maximised when it is minimised.
    bool m_minimizedFromMaximized = false;
    bool m_checkOnShow = false;
};

} // namespace frame
