/*
 * Keeps the controls and pane dividers of a resizable dialog in place by writing each change into
 * a SIZINGLAYOUT and then deriving the control rectangles from it. Controls and dividers must be
 * registered before SetupLayout, which captures a fresh layout or reapplies a stored one. After
 * that, window resizes and divider drags follow the same path: correct the layout, move the window
 * if the correction asks for it, then place the controls. The busy flag marks size changes the
 * dialog makes itself, so that they are not corrected again.
 */
#include "frame/ui/SizingDialog.h"

#include "frame/DialogStrings.h"
#include "frame/ui/TextById.h"
#include "platform/StringTable.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <qdrawutil.h>

#include <algorithm>
#include <vector>

namespace frame {

namespace {

// The right and bottom edges lie one past the last pixel: left 10 and width 50 give right 60,
// where QRect::right() would give 59.
LayoutRect toLayoutRect(const QRect& rect)
{
    return LayoutRect{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

QRect toQRect(const LayoutRect& rect)
{
    return QRect(rect.left, rect.top, rect.width(), rect.height());
}

} // namespace

CPaneHandle::CPaneHandle(CSizingDialog& owner, PaneOrientation orientation)
    : QWidget(&owner)
    , m_owner(owner)
    , m_orientation(orientation)
{
    setObjectName(orientation == PaneOrientation::Vertical ? QStringLiteral("verticalPane")
                                                           : QStringLiteral("horizontalPane"));
    // A vertical divider moves sideways, hence the horizontal resize cursor.
    setCursor(orientation == PaneOrientation::Vertical ? Qt::SizeHorCursor : Qt::SizeVerCursor);
}

void CPaneHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QBrush face = palette().button();
    qDrawShadePanel(&painter, rect(), palette(), false, 1, &face);
}

// The coordinate in which the divider moves: x for a vertical one, y for a horizontal one.
int CPaneHandle::along(const QPoint& point) const
{
    return m_orientation == PaneOrientation::Vertical ? point.x() : point.y();
}

QPoint CPaneHandle::heldAlongDivider(const QPoint& global) const
{
    // QRect::bottom() and right() are the last pixel inside. For a vertical divider from y 100
    // with height 200, a cursor at y 350 is held at 299, while its x passes unchanged.
    const QRect own(mapToGlobal(QPoint(0, 0)), size());
    QPoint held = global;
    if (m_orientation == PaneOrientation::Vertical)
        held.setY(std::clamp(held.y(), own.top(), own.bottom()));
    else
        held.setX(std::clamp(held.x(), own.left(), own.right()));
    return held;
}

void CPaneHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint global = event->globalPosition().toPoint();
    const QRect screenArea = screen()->availableGeometry();
    const bool vertical = m_orientation == PaneOrientation::Vertical;
    // The far edge of the usable screen area along the drag direction, one past its last pixel.
    const int maxTracking = vertical ? screenArea.left() + screenArea.width() : screenArea.top() + screenArea.height();
    // The dialog's rectangle is its client area: frames belong to the window manager.
    m_drag = BeginPaneDrag(m_owner.layout(), m_orientation, along(m_owner.mapFromGlobal(global)), 0, 0, maxTracking);
    m_dragging = true;
    m_lastCursor = global;
}

void CPaneHandle::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    // Moving the pointer below causes another move event at that very spot; without this
    // comparison the drag would react to its own correction.
    if (!m_dragging || global == m_lastCursor)
        return;
    const QPoint held = heldAlongDivider(global);
    const bool vertical = m_orientation == PaneOrientation::Vertical;
    const LayoutRect window = m_owner.windowRect();
    PaneDragStep step =
        DragPane(m_drag, along(held), vertical ? window.left : window.top, vertical ? window.right : window.bottom);
    // Only the two edges along the drag direction take the step's values; the other two stay.
    LayoutRect moved = window;
    (vertical ? moved.left : moved.top) = step.windowStart;
    (vertical ? moved.right : moved.bottom) = step.windowEnd;
    if (step.windowChanged)
        m_owner.SetWindowRect(moved);
    // The layout has to take the step before LayoutControls runs, since that reads nothing but the
    // layout.
    ApplyPaneDrag(m_owner.layout(), m_drag, step, moved);

    QPoint cursor = held;
    (vertical ? cursor.rx() : cursor.ry()) = step.cursor;
    // Where the platform does not let programs move the pointer, the divider
    // still stops at its limit.
    if (cursor != global)
        QCursor::setPos(cursor);
    // Stores the corrected position, not the received one, so that the event caused by setPos is
    // ignored.
    m_lastCursor = cursor;
    m_owner.LayoutControls(false);
}

void CPaneHandle::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button leaves the drag going.
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

CSizingDialog::CSizingDialog(SIZINGLAYOUT& layout, QWidget* parent)
    : QDialog(parent)
    , m_layout(&layout)
{
    RegisterDialogStrings();
}

CSizingDialog::~CSizingDialog() = default;

void CSizingDialog::AddControl(int left, int right, int top, int bottom, int& index, QWidget* control)
{
    // An index out of range registers nothing and stays where it is. A null control still stores
    // its codes and uses up its index, so the controls after it keep their numbers.
    if (index < 0 || index >= SIZINGLAYOUT::kMaxControls)
        return;
    const size_t i = static_cast<size_t>(index);
    if (control)
        m_controls[i] = control;
    m_layout->codes[SIZINGLAYOUT::Left][i] = static_cast<uint8_t>(left);
    m_layout->codes[SIZINGLAYOUT::Right][i] = static_cast<uint8_t>(right);
    m_layout->codes[SIZINGLAYOUT::Top][i] = static_cast<uint8_t>(top);
    m_layout->codes[SIZINGLAYOUT::Bottom][i] = static_cast<uint8_t>(bottom);
    ++index;
}

int CSizingDialog::SetAnchors(int first, int last, const uint8_t (*table)[4])
{
    // Table rows count from `first` even when it is negative: with first -1, index 0 reads row 1.
    // The return value is last + 1 even where the loop stopped at kMaxControls.
    for (int index = std::max(first, 0); index <= last && index < SIZINGLAYOUT::kMaxControls; ++index) {
        const uint8_t* codes = table[index - first];
        for (int edge = 0; edge < 4; ++edge)
            m_layout->codes[edge][index] = codes[edge];
    }
    return last + 1;
}

void CSizingDialog::SetupLayout(const QRect& firstDivider, const QRect& secondDivider)
{
    m_busy = false;
    // Read once up front, because the capture below changes the state it asks about and the later
    // branch needs the old answer.
    const bool neverCaptured = m_layout->neverCaptured();
    if (neverCaptured) {
        // -1 marks a minimum that is not set.
        m_layout->minWidth = m_firstMinimum.isValid() ? static_cast<int16_t>(m_firstMinimum.width()) : int16_t{-1};
        m_layout->minHeight = m_firstMinimum.isValid() ? static_cast<int16_t>(m_firstMinimum.height()) : int16_t{-1};
        m_layout->minTopPane = m_layout->minBottomPane = -1;
        m_layout->minLeftPane = m_layout->minRightPane = -1;
    }
    PlacePaneHandle(m_horizontalPane, firstDivider);
    // The second rectangle counts only when both dividers exist; a lone vertical divider takes the
    // first.
    PlacePaneHandle(m_verticalPane, m_horizontalPane ? secondDivider : firstDivider);
    if (neverCaptured) {
        CaptureLayout();
    } else {
        // The stored layout is readied first, then the window takes its client size with resize
        // handling held off, and all controls are placed last.
        ReopenLayout(*m_layout);
        m_busy = true;
        resize(m_layout->clientWidth, m_layout->clientHeight);
        m_busy = false;
        LayoutControls(true);
    }
    UpdateMinimumSize();
}

void CSizingDialog::PlacePaneHandle(CPaneHandle* pane, const QRect& rect)
{
    if (!pane)
        return;
    pane->setGeometry(rect);
    // On a reopening the stored divider positions stay. On a first opening a horizontal divider at
    // top 100 with height 5 gets position 102, by integer division.
    if (!m_layout->neverCaptured())
        return;
    // A first opening: the divider lies at the centre of its rectangle.
    if (pane->orientation() == PaneOrientation::Horizontal)
        m_layout->horizontalPosition = m_layout->horizontalDefault =
            static_cast<int16_t>(rect.top() + rect.height() / 2);
    else
        m_layout->verticalPosition = m_layout->verticalDefault = static_cast<int16_t>(rect.left() + rect.width() / 2);
}

void CSizingDialog::CaptureLayout()
{
    std::vector<LayoutRect> controls;
    // A slot without a control adds an empty rectangle, so that positions in the list remain equal
    // to the control indexes.
    for (int i = 0; i < m_layout->controlCount && i < SIZINGLAYOUT::kMaxControls; ++i) {
        const QWidget* control = m_controls[static_cast<size_t>(i)];
        controls.push_back(control ? toLayoutRect(control->geometry()) : LayoutRect{});
    }
    // The qualifier picks the free function; the member of the same name would hide it.
    frame::CaptureLayout(*m_layout, windowRect(), width(), height(), controls,
                         PaneDividers{m_horizontalPane != nullptr, m_verticalPane != nullptr});
}

LayoutRect CSizingDialog::windowRect() const
{
    // geometry() leaves out the window frame, so the position and the size both describe the
    // client area.
    return toLayoutRect(geometry());
}

void CSizingDialog::SetWindowRect(const LayoutRect& rect)
{
    // The former value is restored instead of false, so a call made while the dialog is already
    // busy does not end that state early.
    const bool busy = m_busy;
    m_busy = true;
    setGeometry(toQRect(rect));
    m_busy = busy;
}

// Needs the layout captured or reopened first; a minimum still at -1 becomes 0, which is no limit.
void CSizingDialog::UpdateMinimumSize()
{
    // The window manager keeps the dialog at its first size too, also where
    // it does not let a program move windows or the pointer.
    setMinimumSize(std::max<int>(m_layout->minWidth, 0), std::max<int>(m_layout->minHeight, 0));
}

void CSizingDialog::LayoutControls(bool all)
{
    const std::vector<LayoutRect> rects = ControlRects(*m_layout);
    for (size_t i = 0; i < rects.size(); ++i) {
        QWidget* control = m_controls[i];
        const QRect place = toQRect(rects[i]);
        if (control && (all || control->geometry() != place))
            control->setGeometry(place);
    }
}

void CSizingDialog::ResetWindowDimensions()
{
    // ResetLayout changes the layout and returns the window rectangle for it. Setting that
    // rectangle bypasses resizeEvent, so the controls have to be placed explicitly.
    SetWindowRect(ResetLayout(*m_layout, windowRect(), width(), height()));
    LayoutControls(true);
}

void CSizingDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (m_busy)
        return;
    const SizeCorrection correction = ClampSizeAndDividers(*m_layout, windowRect(), width(), height());
    if (correction.windowChanged) {
        SetWindowRect(correction.window);
        // The pointer moves along with the correction.
        QCursor::setPos(QCursor::pos() + QPoint(correction.cursorDx, correction.cursorDy));
    }
    LayoutControls(false);
}

void CSizingDialog::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // A move alone keeps the stored rectangle current; a move that comes
    // with a new size is the resize's to judge.
    if (!m_busy && !m_layout->neverCaptured() && width() == m_layout->clientWidth && height() == m_layout->clientHeight)
        m_layout->currentRect = windowRect();
}

void CSizingDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Applies to the first show only; later the move and resize handlers keep the rectangle
    // current.
    if (m_refresh && !m_layout->neverCaptured())
        m_layout->currentRect = windowRect();
    m_refresh = false;
}

void CSizingDialog::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* reset = menu.addAction(frame::TextById(ids::ResetWindowDimensions));
    reset->setData(kResetCommand);
    // A dismissed menu returns null, which never equals the action, so nothing is reset.
    if (menu.exec(event->globalPos()) == reset)
        ResetWindowDimensions();
}

} // namespace frame
