#pragma once
// CLegend: the legend of a graph, a child widget of its view that draws one
// row per listed curve (a sample of its line and symbol, then its name). The
// user drags it anywhere; it keeps its place anchored to the window, the plot
// or an axis value. A click picks the row's curve, a right click opens the
// curve's menu.
#include "frame/CmdTarget.h"
#include "frame/FormatTables.h"
#include "graph/LegendModel.h"

#include <QFont>
#include <QPainter>
#include <QWidget>

#include <optional>

// What the legend asks of its graph view.
class LegendHost {
public:
    virtual ~LegendHost() = default;
    // Paints over the legend, whose top-left corner is the view's point
    // `origin`, the lines stacked above it.
    virtual void PaintLegendLinesAbove(QPainter& painter, QPoint origin) = 0;
    virtual AnchorGeometry LegendGeometry() const = 0;
    virtual bool LegendDrawnOnce() const = 0;
    // A press that only ends the wait for a long calculation: clears the
    // application's mark and returns true.
    virtual bool ConsumeBreakMark() = 0;
    // A press on the legend: the shape editing of a free-form line ends and
    // the selected labels and lines are let go; a right press also hides the
    // point dialog, as before every menu.
    virtual void LegendPressed(bool rightButton) = 0;
    // A row was clicked: its curve becomes the graph's current curve.
    virtual void PickLegendCurve(int32_t stroke) = 0;
    // A row was right-clicked: its curve is the one the menu's commands act on.
    virtual void SelectStroke(int32_t stroke) = 0;
    // A row was double-clicked: the curve's formula or format opens.
    virtual void OpenLegendCurve(int32_t stroke) = 0;
    virtual bool IsFormulaStroke(int32_t stroke) const = 0;
    // The commands of the legend's menu, which act on the picked curve.
    virtual frame::CCommandRoute LegendCommandRoute() = 0;
    virtual void RunLegendCommand(int command) = 0;
    // Ctrl and C pressed or released in the legend.
    virtual void LegendKey(int key, bool down) = 0;
    // A drawing tool waits for its click: a left press on the legend goes
    // to the graph, a right press puts the tool away.
    virtual bool ToolWaits() const = 0;
    virtual void PutToolAway() = 0;
};

class CLegend : public QWidget {
public:
    // A legend of the graph's curves with its font settings, at (100, 100),
    // anchored to the window's top-left corner; its window is not laid out.
    CLegend(QWidget& view, LegendHost& host, std::vector<LegendRow> rows, const LegendFont& font,
            const frame::FormatTables& tables);

    // Makes the font, measures the rows, sizes the legend and shows it, or
    // hides it while no curve is listed.
    void ComputeLayout();
    // Moves the widget to its position's place and size.
    void ApplyPosition();

    int entryCount() const { return static_cast<int>(m_rows.size()); }
    const std::vector<LegendRow>& rows() const { return m_rows; }
    const LegendLayout& layout() const { return m_layout; }
    LegendPosition& position() { return m_position; }
    const LegendPosition& position() const { return m_position; }
    const LegendFont& font() const { return m_font; }
    // The font the next rebuild takes.
    void SetFont(const LegendFont& font) { m_font = font; }
    int selectedRow() const { return m_selectedRow; }
    void ClearSelection();
    // Selects the row of the curve drawn as stroke `stroke`, or no row when
    // the legend does not list it.
    void SelectCurve(int32_t stroke);
    int64_t creationStamp() const { return m_creationStamp; }
    void SetCreationStamp(int64_t stamp) { m_creationStamp = stamp; }
    bool dragging() const { return m_grab.has_value(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // The row under a point of the legend, -1 for none.
    int RowAt(int y) const;
    void MoveBy(QPoint delta);
    // The menu of the curve drawn as `stroke`, at the global point `at`.
    void ShowMenu(int32_t stroke, QPoint at);
    void DrawRow(QPainter& painter, int row);

    LegendHost& m_host;
    const frame::FormatTables& m_tables;
    std::vector<LegendRow> m_rows;
    LegendFont m_font;
    QFont m_qfont;
    LegendLayout m_layout;
    LegendPosition m_position;
    int m_selectedRow = -1;
    // The press point of a drag, in the legend's coordinates.
    std::optional<QPoint> m_grab;
    int64_t m_creationStamp = 0;
};
