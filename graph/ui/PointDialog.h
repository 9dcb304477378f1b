#pragma once
#include "graph/PointDialogLogic.h"
#include "graph/PointDialogPort.h"

#include <QDialog>

#include <functional>

class QLabel;

namespace frame {
class CEditDisable;
}

// CPointDialog: the modeless dialog "Point number and coordinates" that
// shows one point of the current curve, a vertex of a free-form line or a
// data-table cell, steps through the points with the keyboard and changes a
// point's data when a number is typed. Its rules are graph::PointDialogLogic.
class CPointDialog : public QDialog, public PointDialogPort {
public:
    static constexpr uint32_t kDialogId = 4206;
    // `formats` gives the project's number formats whenever a point is shown.
    CPointDialog(PointDataRefresh& refresh, std::function<graph::PointNumberFormats()> formats, QWidget* mainFrame);

    // PointDialogPort.
    void ShowCurrentCurve(PointDialogGraph& graph) override;
    void ShowVertex(PointDialogGraph& graph, FreeLineVertices& line) override;
    CellResult EditTableCell(PointDialogGraph& graph, PointTableCells& table, int32_t item, int32_t dataIndex,
                             bool xColumn) override;
    void EndTablePaste() override;
    void HideFor(PointDialogGraph& graph) override;
    void GraphChanged(PointDialogGraph& graph) override;
    void ShowAgain(PointDialogGraph& graph) override;
    void TakeTypedValue() override;

    graph::PointDialogLogic& logic() { return m_logic; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Ctrl released ends a keyboard drag of a vertex.
    void keyReleaseEvent(QKeyEvent* event) override;
    // A hidden dialog drags no vertex: the line takes it where it stands.
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Resolves the point and shows it with its marker, or hides the dialog.
    void UpdateFields();
    void HideDialog();
    // A typed number or coordinate is taken; false when it was refused.
    bool OnNumberEdited();
    bool OnCoordinateEdited(bool xAxis);
    // A coordinate nudged by a key, applied like a typed one.
    bool Nudge(const std::function<bool()>& nudge);
    // A refused value: the edit gets its last text back and the focus goes
    // to the count text, so that the keys step again.
    void RestoreEdit(frame::CEditDisable& edit);
    static void SetEditText(frame::CEditDisable& edit, const std::string& text);

    PointDataRefresh& m_refresh;
    std::function<graph::PointNumberFormats()> m_formats;
    graph::PointDialogLogic m_logic;
    frame::CEditDisable* m_numberEdit = nullptr;
    frame::CEditDisable* m_xEdit = nullptr;
    frame::CEditDisable* m_yEdit = nullptr;
    QLabel* m_countText = nullptr;
    graph::PointFields m_shown;
    bool m_busy = false;
    // The X or Y edit got the focus from the user since the last value.
    bool m_xTyped = false;
    bool m_yTyped = false;
};
