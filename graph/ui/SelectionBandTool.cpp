/*
 * Spans a band from the press to the latest mouse position and replaces the shared selection at
 * each move, so a shrinking band drops objects again.
 */
#include "graph/ui/SelectionBandTool.h"

#include "graph/ObjectSelection.h"
#include "graph/ZoomBand.h"

#include <QPainter>
#include <QWidget>

SelectionBandTool::SelectionBandTool(const GraphToolParts& parts, PixelPoint anchor)
    : m_parts(parts)
    , m_anchor(anchor)
    , m_last(anchor)
{
}

void SelectionBandTool::Move(PixelPoint at)
{
    m_last = at;
    m_parts.selection = SelectInBand(m_parts.state, BandBetween(m_anchor, at));
    m_parts.view.update();
}

void SelectionBandTool::LeftRelease(PixelPoint)
{
    m_parts.tools->Finish(*this);
    m_parts.view.update();
}

void SelectionBandTool::Leave()
{
    m_parts.selection.Clear();
    m_parts.view.update();
}

void SelectionBandTool::Paint(QPainter& painter) const
{
    const PixelRect band = BandBetween(m_anchor, m_last);
    painter.save();
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // QRect includes its second corner: a band from 10 to 30 needs 29 there for a width of 20.
    painter.drawRect(QRect(QPoint(band.left, band.top), QPoint(band.right - 1, band.bottom - 1)));
    painter.restore();
}
