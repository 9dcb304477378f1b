#pragma once
// The resizable dialog base: registered controls keep their places by their
// anchor codes while the dialog is resized, one horizontal and one vertical
// divider may split the client area into panes, and the layout lives in a
// SIZINGLAYOUT that outlives the dialog (DialogSizing.h holds the rules).
#include "frame/DialogSizing.h"

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>
#include <cstdint>

namespace frame {

class CSizingDialog;

// A divider between two panes of a resizable dialog, dragged with the mouse.
class CPaneHandle : public QWidget {
public:
    static constexpr int kHorizontalId = 1418;
    static constexpr int kVerticalId = 1314;

    CPaneHandle(CSizingDialog& owner, PaneOrientation orientation);
    PaneOrientation orientation() const { return m_orientation; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int along(const QPoint& point) const;
    // Keeps the cursor within the divider's own extent along the divider.
    QPoint heldAlongDivider(const QPoint& global) const;

    CSizingDialog& m_owner;
    PaneOrientation m_orientation;
    PaneDrag m_drag;
    bool m_dragging = false;
    QPoint m_lastCursor;
};

class CSizingDialog : public QDialog {
public:
    static constexpr int kResetCommand = 32857;

    // `layout` outlives the dialog: an application record, or the dialog's
    // own for a dialog that opens at its first size every time.
    explicit CSizingDialog(SIZINGLAYOUT& layout, QWidget* parent = nullptr);
    ~CSizingDialog() override;

    // Registers `control` at `index` with the anchor codes of its four edges
    // (left, right, top, bottom; codes of anchor::) and moves the index on.
    void AddControl(int left, int right, int top, int bottom, int& index, QWidget* control);
    // Copies the codes of the controls first..last from `table` (left,
    // right, top, bottom per control); returns the index after the last.
    int SetAnchors(int first, int last, const uint8_t (*table)[4]);
    // Called once the controls stand at their first places and are
    // registered: places the dividers in their rectangles, then captures a
    // layout that was never captured or applies the stored one.
    void SetupLayout(const QRect& firstDivider = {}, const QRect& secondDivider = {});
    // The smallest size a first opening keeps (called before SetupLayout);
    // without it the dialog never becomes smaller than its first size.
    void SetFirstMinimumSize(int width, int height) { m_firstMinimum = QSize(width, height); }
    // "Reset window dimensions": the first size and divider positions, the
    // top-left corner kept.
    void ResetWindowDimensions();

    SIZINGLAYOUT& layout() const { return *m_layout; }
    CPaneHandle* horizontalPane() const { return m_horizontalPane; }
    CPaneHandle* verticalPane() const { return m_verticalPane; }

protected:
    // Dividers the derived dialog makes (before SetupLayout); they are also
    // registered controls, normally with code 3 on their moving edges.
    CPaneHandle* m_horizontalPane = nullptr;
    CPaneHandle* m_verticalPane = nullptr;

    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    friend class CPaneHandle;
    LayoutRect windowRect() const;
    void PlacePaneHandle(CPaneHandle* pane, const QRect& rect);
    void CaptureLayout();
    // Moves the registered controls to their places; `all` moves also those
    // whose place did not change.
    void LayoutControls(bool all);
    // Sets the dialog's rectangle without handling the size change it causes.
    void SetWindowRect(const LayoutRect& rect);
    void UpdateMinimumSize();

    std::array<QWidget*, SIZINGLAYOUT::kMaxControls> m_controls = {};
    // Set while the base itself moves or sizes the dialog, and until the
    // layout is set up: size changes then pass unhandled.
    bool m_busy = true;
    // Set until the dialog shows: the real rectangle replaces the stored one then.
    bool m_refresh = true;
    SIZINGLAYOUT* m_layout;
    QSize m_firstMinimum;
};

} // namespace frame
