#include "frame/ui/MdiPlacement.h"

#include "core/WindowPlacement.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWindowStateChangeEvent>

namespace frame {

namespace {

constexpr Qt::WindowStates kShownStates = Qt::WindowMaximized | Qt::WindowMinimized;

bool ShownNormal(Qt::WindowStates states)
{
    return !(states & kShownStates);
}

} // namespace

bool ViewCanBeSeen(const QWidget& view)
{
    const auto* frame = qobject_cast<const QMdiSubWindow*>(view.parentWidget());
    if (!frame || !view.isVisible() || frame->isMinimized())
        return false;
    // A maximised sibling hides the other windows of the area.
    const QMdiArea* area = frame->mdiArea();
    const QMdiSubWindow* active = area ? area->activeSubWindow() : nullptr;
    return !active || active == frame || !active->isMaximized();
}

MdiPlacement::MdiPlacement(QMdiSubWindow& window)
    : QObject(&window)
    , m_window(window)
{
    m_window.installEventFilter(this);
}

void MdiPlacement::Apply(const WINDOWPLACEMENT& placement)
{
    m_kept = placement;
    // A window placed before its area is laid out is checked when it shows.
    m_checkOnShow = AreaSize().isEmpty();
    const WindowGeometry geometry = KeptInsideArea(GeometryOf(placement), AreaSize().width(), AreaSize().height());
    if (geometry.hasRectangle()) {
        SetShown(Qt::WindowNoState);
        m_window.setGeometry(geometry.x, geometry.y, geometry.width, geometry.height);
        m_normal = m_window.geometry();
    }
    switch (geometry.show) {
    case WindowShow::Normal: SetShown(Qt::WindowNoState); break;
    case WindowShow::Maximized: SetShown(Qt::WindowMaximized); break;
    case WindowShow::Minimized:
        if (geometry.restoreMaximized)
            SetShown(Qt::WindowMaximized);
        SetShown(Qt::WindowMinimized);
        break;
    }
}

QSize MdiPlacement::AreaSize() const
{
    const QMdiArea* area = m_window.mdiArea();
    return area && area->isVisible() ? area->viewport()->size() : QSize();
}

void MdiPlacement::KeepInsideArea()
{
    if (!ShownNormal(m_window.windowState()))
        return;
    const QRect normal = m_window.geometry();
    const QSize area = AreaSize();
    const WindowGeometry stored{normal.x(), normal.y(), normal.width(), normal.height()};
    const WindowGeometry inside = KeptInsideArea(stored, area.width(), area.height());
    if (inside != stored)
        m_window.setGeometry(inside.x, inside.y, inside.width, inside.height);
}

void MdiPlacement::SetShown(Qt::WindowStates shown)
{
    // The window's other states (active) stay; an unchanged state is not set
    // again, which would take the window back to an older rectangle.
    const Qt::WindowStates states = m_window.windowState();
    if ((states & kShownStates) != shown)
        m_window.setWindowState((states & ~kShownStates) | shown);
}

QRect MdiPlacement::normalGeometry() const
{
    return ShownNormal(m_window.windowState()) ? m_window.geometry() : m_normal;
}

WINDOWPLACEMENT MdiPlacement::Capture() const
{
    const Qt::WindowStates states = m_window.windowState();
    const QRect normal = normalGeometry();
    WindowGeometry geometry;
    geometry.x = normal.x();
    geometry.y = normal.y();
    geometry.width = normal.width();
    geometry.height = normal.height();
    if (states & Qt::WindowMinimized) {
        geometry.show = WindowShow::Minimized;
        geometry.restoreMaximized = m_minimizedFromMaximized;
    } else if (states & Qt::WindowMaximized) {
        geometry.show = WindowShow::Maximized;
    }
    WINDOWPLACEMENT placement = m_kept;
    StoreGeometry(geometry, placement);
    return placement;
}

bool MdiPlacement::eventFilter(QObject* watched, QEvent* event)
{
    // Filters run before the window's own handling: on a change of state the
    // window still has the rectangle of the state it leaves. The area's own
    // repeats of a change (overrides) come when the rectangle has gone.
    if (watched == &m_window && event->type() == QEvent::Show && m_checkOnShow) {
        m_checkOnShow = false;
        KeepInsideArea();
    }
    if (watched == &m_window && event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if (!change->isOverride() && ShownNormal(change->oldState()))
            m_normal = m_window.geometry();
        if (!change->isOverride() && (m_window.windowState() & Qt::WindowMinimized) &&
            !(change->oldState() & Qt::WindowMinimized))
            m_minimizedFromMaximized = (change->oldState() & Qt::WindowMaximized) != 0;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace frame
