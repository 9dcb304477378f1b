#pragma once
// A text label of a graph: a child window of the view that paints its text
// itself (turned by 90 degrees for the two vertical directions) and becomes
// a plain text edit only while the user edits it. The label's record and
// text stay in the graph's state; the window reads them through its host.
#include "core/GraphAnnotationRecords.h"
#include "frame/CmdTarget.h"
#include "graph/LabelEditSize.h"
#include "graph/PlotGeometry.h"

#include <QFont>
#include <QPainter>
#include <QWidget>

#include <string>
#include <string_view>

class QPlainTextEdit;
namespace frame {
struct FormatTables;
}

// What a label needs of its graph.
class TextLabelHost {
public:
    virtual ~TextLabelHost() = default;
    virtual const LABELRECORD& labelRecord(int32_t index) const = 0;
    virtual const std::string& labelText(int32_t index) const = 0;
    // A left press on the label at the view's point `at`: the view places a
    // waiting tool's object, selects, or drags the label or its group.
    virtual void LabelPressed(int32_t index, PixelPoint at, bool shift) = 0;
    // The label's menu opens: a drawing tool waiting for its click goes.
    virtual void PutToolAway() = 0;
    // A right press on the label at the view's point `at` (`global` on the
    // screen), which ends a drag of the label as the release would: true
    // when the view opened the menu of the selected group instead of the
    // label's own.
    virtual bool LabelRightPressed(int32_t index, PixelPoint at, QPoint global) = 0;
    // The mouse moved to, or the left button was released at, the view's
    // point `at` after a left press on the label.
    virtual void LabelPointerMoved(PixelPoint at) = 0;
    virtual void LabelPointerReleased(PixelPoint at) = 0;
    // Editing starts, or ends with `text`.
    virtual void LabelEditingStarted(int32_t index) = 0;
    virtual void LabelEditingEnded(int32_t index, const std::string& text) = 0;
    // The label's commands: copy, cut, delete it and its options.
    virtual void CopyLabel(int32_t index) = 0;
    virtual void CutLabel(int32_t index) = 0;
    virtual void DeleteLabel(int32_t index) = 0;
    virtual void LabelOptions(int32_t index) = 0;
    // Paints over the label, whose top-left corner is the view's point
    // `origin`, the lines stacked above it.
    virtual void PaintLinesAbove(QPainter& painter, int32_t index, QPoint origin) = 0;
};

// The label font of a record: face, size (a size out of any sensible range
// drawn at its nearest end), bold, italic, underline.
QFont LabelFont(const LABELRECORD& record);
// The window size of a label's text: the widest line and the lines' height
// with the margins, exchanged for a turned label.
QSize MeasureLabel(const LABELRECORD& record, const std::string& text);
// Paints a label's white box, text and frame with its top-left corner at
// `origin`.
void PaintLabel(QPainter& painter, QPoint origin, const LABELRECORD& record, const std::string& text,
                const frame::FormatTables& tables);

class CTextBox : public QWidget, public frame::CCmdTarget {
public:
    CTextBox(QWidget& view, TextLabelHost& host, const frame::FormatTables& tables, int32_t index);

    int32_t index() const { return m_index; }
    void SetIndex(int32_t index) { m_index = index; }
    bool editing() const { return m_editor != nullptr; }
    // The window follows the record's position and size.
    void ApplyRecord();
    // Command 1033 "Edit text": the label becomes a text edit with the focus.
    void StartEditing();
    // The edit's text goes back to the host and the label paints itself again.
    void FinishEditing();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The label's own menu: edit, copy, cut, delete.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // While edited the label only grows (graph/LabelEditSize): before a
    // line break or a paste goes in, and to the caret's line and every line
    // after each change of the text.
    int MeasureEditText(std::string_view text) const;
    // The height the edit lays its text out in, its margins left out.
    int EditTextHeight() const;
    void ResizeEditor(label::EditSize size);
    void GrowForNewLines(int newLines);
    void GrowToText();
    void MakeRoomForPaste(const QString& pasted);

    TextLabelHost& m_host;
    const frame::FormatTables& m_tables;
    int32_t m_index;
    QPlainTextEdit* m_editor = nullptr;
    label::EditFrame m_editFrame; // of the edit while there is one
};
