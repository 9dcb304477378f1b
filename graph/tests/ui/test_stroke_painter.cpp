/*
 * Draws curve strokes and symbols into a small white image in memory and judges them by which
 * pixels are no longer white. One helper builds a stroke with every point visible, another paints
 * it with the thin-line routine, and the canvas then answers questions about single pixels, areas
 * or the bounds of all ink. Expected values are mostly ranges or small neighbourhoods where
 * rasterising may differ by a pixel, and exact counts where the shape is fixed. The last test
 * instead compares whole images with a plain polyline drawn by Qt. Each painter has to end before
 * its image is examined.
 */
#include "graph/ui/StrokePainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int32_t kBlue = 0xFF0000; // 0x00BBGGRR
constexpr int32_t kRed = 0x0000FF;
const ThinLineSplit kSplit{200, 0.1, 0.7};

// A white image that strokes are drawn on, and what was drawn where.
class Canvas {
public:
    Canvas(int width, int height)
        : m_image(width, height, QImage::Format_RGB32)
    {
        // A new QImage holds uninitialised pixels, so without this fill stray values would count
        // as ink.
        m_image.fill(Qt::white);
    }

    QImage& image() { return m_image; }
    bool inked(int x, int y) const
    {
        // The bounds test comes first so that pixel() is not asked for a position outside the
        // image; such positions count as blank.
        return m_image.rect().contains(x, y) && m_image.pixel(x, y) != qRgb(255, 255, 255);
    }
    int inkedIn(const QRect& area) const
    {
        int count = 0;
        // QRect's bottom() and right() are the last row and column inside the area, hence <= here.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += inked(x, y) ? 1 : 0;
        return count;
    }
    QRect inkBounds() const
    {
        // Starts as a null rectangle, which a union ignores, so the result is the exact box of the
        // ink and stays null on a blank image.
        QRect bounds;
        for (int y = 0; y < m_image.height(); ++y)
            for (int x = 0; x < m_image.width(); ++x)
                if (inked(x, y))
                    bounds |= QRect(x, y, 1, 1);
        return bounds;
    }
    // Ink within one pixel of (x, y).
    bool inkedNear(int x, int y) const { return inkedIn(QRect(x - 1, y - 1, 3, 3)) > 0; }

private:
    QImage m_image;
};

CStroke strokeThrough(const std::vector<PixelPoint>& points, int32_t color, int width, int style = 0)
{
    CStroke stroke;
    stroke.m_lineShown = 1;
    stroke.m_color = color;
    stroke.m_penWidth = width;
    stroke.m_penStyle = style;
    // Resize comes before the loop, which writes the points and their visibility by index.
    stroke.Resize(static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        stroke.m_points[i] = points[i];
        // Every point starts visible; a test that needs a gap clears a flag and sets the exit and
        // re-entry points itself.
        stroke.m_visible[i] = 1;
    }
    return stroke;
}

void drawThin(Canvas& canvas, const CStroke& stroke)
{
    // The painter is local, so it has ended when this returns and the caller can read the image.
    QPainter painter(&canvas.image());
    StrokePainter().DrawThin(painter, stroke, kSplit);
}

TEST(StrokePainter, AThinLineRunsThroughItsPointsAndNowhereElse)
{
    Canvas canvas(220, 140);
    drawThin(canvas, strokeThrough({{10, 10}, {110, 60}, {200, 130}}, kBlue, 1));
    EXPECT_TRUE(canvas.inkedNear(10, 10));
    EXPECT_TRUE(canvas.inkedNear(60, 35)); // halfway along the first segment
    EXPECT_TRUE(canvas.inkedNear(110, 60));
    EXPECT_TRUE(canvas.inkedNear(155, 95)); // halfway along the second
    // The box spans 9 to 201 by 9 to 131, the extent of the points plus one pixel on each side.
    EXPECT_TRUE(QRect(9, 9, 193, 123).contains(canvas.inkBounds()));
    // One pixel per step along the longer axis: 100 + 90 columns.
    const int ink = canvas.inkedIn(canvas.image().rect());
    EXPECT_GE(ink, 185);
    EXPECT_LE(ink, 200);
}

TEST(StrokePainter, ThePenColourComesFromTheColourValue)
{
    Canvas canvas(50, 20);
    drawThin(canvas, strokeThrough({{5, 10}, {45, 10}}, kRed, 1));
    // kRed read as a Qt colour would be blue, so a red pixel shows that the byte order was
    // converted.
    EXPECT_EQ(canvas.image().pixel(25, 10), qRgb(255, 0, 0));
}

TEST(StrokePainter, ALineLeavingTheDrawableAreaHasAGap)
{
    Canvas canvas(220, 60);
    CStroke stroke = strokeThrough({{10, 30}, {110, 30}, {210, 30}}, kBlue, 1);
    // With the middle point hidden, the line should run from 10 to the exit at 60 and again from
    // the re-entry at 160 to 210.
    stroke.m_visible[1] = 0;
    stroke.m_exits[1] = {60, 30};
    stroke.m_reentries[1] = {160, 30};
    drawThin(canvas, stroke);
    EXPECT_GT(canvas.inkedIn(QRect(10, 29, 50, 3)), 40);
    // Checks columns 62 to 157, leaving out a few pixels beside each end of the gap where the
    // strokes stop.
    EXPECT_EQ(canvas.inkedIn(QRect(62, 0, 96, 60)), 0);
    EXPECT_GT(canvas.inkedIn(QRect(160, 29, 50, 3)), 40);
}

TEST(StrokePainter, AWidePenDrawsSolidAndWideAThinPenDrawsItsStyle)
{
    Canvas thick(120, 40);
    {
        QPainter painter(&thick.image());
        // The stroke asks for style 1, yet each column must hold five inked pixels: the thick
        // routine draws it solid. The thin stroke below has the same style and must show gaps.
        StrokePainter().DrawThick(painter, strokeThrough({{10, 20}, {110, 20}}, kBlue, 5, 1));
    }
    // The columns near both ends are left out, so the shape of the line's caps does not matter.
    for (int x = 15; x < 105; ++x)
        EXPECT_EQ(thick.inkedIn(QRect(x, 0, 1, 40)), 5) << "column " << x;

    Canvas dashed(120, 40);
    drawThin(dashed, strokeThrough({{10, 20}, {110, 20}}, kBlue, 1, 1));
    const int ink = dashed.inkedIn(QRect(10, 20, 100, 1));
    EXPECT_GT(ink, 30);
    EXPECT_LT(ink, 95); // dashes leave gaps
}

TEST(StrokePainter, AHiddenLineDrawsNothing)
{
    Canvas canvas(100, 100);
    CStroke stroke = strokeThrough({{10, 10}, {90, 90}}, kBlue, 3);
    stroke.m_lineShown = 0;
    QPainter painter(&canvas.image());
    StrokePainter strokes;
    strokes.DrawThick(painter, stroke);
    strokes.DrawThin(painter, stroke, kSplit);
    // This painter shares the scope of the check below, so it is ended by hand.
    painter.end();
    EXPECT_EQ(canvas.inkedIn(canvas.image().rect()), 0);
}

TEST(StrokePainter, SymbolsCoverTheirBoxAndAreFilledWhenSolid)
{
    Canvas canvas(100, 40);
    {
        QPainter painter(&canvas.image());
        painter.setPen(CurvePen(kBlue, 0, 1));
        DrawCurveSymbolCentred(painter, 10, 20, ColorFromColorRef(kBlue), SymbolSquare, 3, true, 1);
        DrawCurveSymbolCentred(painter, 30, 20, ColorFromColorRef(kBlue), SymbolSquare, 3, false, 1);
        DrawCurveSymbolCentred(painter, 50, 20, ColorFromColorRef(kBlue), SymbolCircle, 6, false, 1);
        DrawCurveSymbolCentred(painter, 70, 20, ColorFromColorRef(kBlue), SymbolTriangleUp, 6, true, 1);
        DrawCurveSymbolCentred(painter, 90, 20, ColorFromColorRef(kBlue), SymbolCross, 4, true, 1);
    }
    // The filled square covers 7 x 7 pixels and no more.
    EXPECT_EQ(canvas.inkedIn(QRect(7, 17, 7, 7)), 49);
    // Size 3 reaches three pixels to each side of the centre, 7 to 13. The wider window, 5 to 15,
    // must give the same 49, which shows that nothing spills over.
    EXPECT_EQ(canvas.inkedIn(QRect(5, 15, 11, 11)), 49);
    // The open square is a frame of the same box.
    EXPECT_EQ(canvas.inkedIn(QRect(27, 17, 7, 7)), 24);
    // The frame count above is 49 less the 5 x 5 inside, 24, so the centre must be blank.
    EXPECT_FALSE(canvas.inked(30, 20));
    // An open circle is a ring; a filled triangle is solid inside.
    EXPECT_FALSE(canvas.inked(50, 20));
    // With radius 6 around (50, 20) the ring passes near (50, 14) and (44, 20).
    EXPECT_TRUE(canvas.inkedNear(50, 14));
    EXPECT_TRUE(canvas.inkedNear(44, 20));
    EXPECT_TRUE(canvas.inked(70, 20));
    // The cross fills nothing: its two diagonals only.
    EXPECT_TRUE(canvas.inked(86, 16));
    EXPECT_TRUE(canvas.inked(94, 24));
    EXPECT_TRUE(canvas.inked(94, 16));
    // Lies between the two arms near the top; it would be inked if the solid flag filled the
    // cross.
    EXPECT_FALSE(canvas.inked(90, 17));
}

} // namespace

namespace {

TEST(StrokePainter, ManyPointsOnOnePixelColumnDrawTheSamePixelsAsTheirWholeLine)
{
    // A noisy curve of 40 points per pixel column, and a column whose last
    // point lies on its first, from where the line goes on.
    std::vector<PixelPoint> noisy;
    // The remainder less 30 gives -30 to 30 and the last term adds 0 to 12, so y stays within 70
    // to 142 and x within 20 to 119, all inside the 200 x 200 canvas.
    for (int i = 0; i < 4000; ++i)
        noisy.push_back({20 + i / 40, 100 + ((i * 7919) % 61) - 30 + (i / 40) % 13});
    // Column 20 goes from 100 to 140 and back to 100. Keeping only its first and last points would
    // lose the reach down to 140.
    const std::vector<PixelPoint> backToFirst{{20, 100}, {20, 140}, {20, 100}, {30, 60}, {40, 60}};
    for (const std::vector<PixelPoint>& points : {noisy, backToFirst}) {
        std::vector<QPoint> whole;
        for (const PixelPoint& p : points)
            whole.emplace_back(p.x, p.y);
        for (int width : {1, 3}) {
            SCOPED_TRACE(testing::Message() << points.size() << " points, width " << width);
            Canvas folded(200, 200);
            {
                QPainter painter(&folded.image());
                const CStroke stroke = strokeThrough(points, kBlue, width);
                if (width > 1)
                    StrokePainter().DrawThick(painter, stroke);
                else
                    StrokePainter().DrawThin(painter, stroke, kSplit);
            }
            Canvas direct(200, 200);
            {
                QPainter painter(&direct.image());
                // Same colour, style and width as the stroke, so any differing pixel comes from
                // how the points were handled.
                painter.setPen(CurvePen(kBlue, 0, width));
                painter.drawPolyline(whole.data(), static_cast<int>(whole.size()));
            }
            EXPECT_EQ(folded.image(), direct.image());
        }
    }
}

} // namespace
