#include "graph/ui/ZoomBandTool.h"

#include "graph/ZoomBand.h"

#include <QPainter>
#include <QWidget>

namespace {

QRect BandRect(PixelPoint a, PixelPoint b)
{
    const PixelRect band = BandBetween(a, b);
    return QRect(band.left, band.top, band.Width() + 1, band.Height() + 1);
}

} // namespace

ZoomBandTool::ZoomBandTool(const GraphToolParts& parts, PixelPoint anchor)
    : m_parts(parts)
    , m_anchor(anchor)
    , m_end(anchor)
{
    m_parts.view.setFocus();
    m_parts.view.setCursor(Qt::CrossCursor);
    m_parts.view.update(BandRect(anchor, anchor));
}

void ZoomBandTool::Move(PixelPoint at)
{
    // Only the old and the new band need painting again.
    const QRect old = BandRect(m_anchor, m_end);
    m_end = at;
    m_parts.view.update(old.united(BandRect(m_anchor, m_end)));
}

void ZoomBandTool::MiddleRelease(PixelPoint at)
{
    m_end = at;
    Leave();
    m_parts.tools->Finish(*this);
    m_parts.zoomToBand(m_anchor, at);
}

void ZoomBandTool::Leave()
{
    m_parts.showToolCursor();
    m_parts.view.update(BandRect(m_anchor, m_end));
}

void ZoomBandTool::Paint(QPainter& painter) const
{
    // The band inverts what lies under it; the next paint without it gives
    // the graph back as it was.
    const PixelRect band = BandBetween(m_anchor, m_end);
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(QRect(band.left, band.top, band.Width(), band.Height()), Qt::white);
    painter.restore();
}
