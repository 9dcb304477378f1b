// Strokes built with a few points per pixel column paint the same image as
// strokes of every point, and measure the same data extents.
#include "graph/StrokeBuilder.h"
#include "graph/testing/FakeModelData.h"
#include "graph/testing/TestCurves.h"
#include "graph/ui/StrokePainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;
constexpr int kPoints = 30001;
const double kNan = std::numeric_limits<double>::quiet_NaN();

// A noisy wave of 30,001 points over times -0.1 .. 1.1, about 60 points per
// pixel column of the plot, with what the builder treats apart: a spike far
// beyond the pixel limits, an undefined value, exact zeros, a stretch above
// the plot in the middle and a run above it at the end.
std::vector<double> noisyWave()
{
    std::vector<double> y(kPoints);
    uint32_t seed = 12345;
    for (int i = 0; i < kPoints; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double noise = static_cast<double>(seed >> 8) / (1 << 24) - 0.5;
        const double t = -0.1 + 1.2 * i / (kPoints - 1);
        y[static_cast<size_t>(i)] = std::sin(25 * t) + 0.4 * noise;
    }
    y[9000] = 1e7;
    y[12000] = kNan;
    for (int i = 15000; i < 15100; i += 7)
        y[static_cast<size_t>(i)] = 0;
    for (int i = 20000; i < 20500; ++i)
        y[static_cast<size_t>(i)] += 3;
    for (int i = kPoints - 300; i < kPoints; ++i)
        y[static_cast<size_t>(i)] = 5 + 0.001 * i;
    return y;
}

int InkedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    return count;
}

struct Look {
    const char* what;
    int32_t width = 0; // index into the line widths: 0 is one pixel
    int32_t style = 0; // 0 solid, 1 dashed, 2 dotted
    int32_t symbols = 0;
    bool logAxis = false;
    bool measuring = false;
    bool reduced = true; // the look lets the builder drop points
};

// A time graph showing the wave as model function 0 in the look.
class ReducedStrokes : public testing::Test {
protected:
    ReducedStrokes()
    {
        m_tables.Load();
        for (int i = 0; i < kPoints; ++i)
            m_data.times.push_back(-0.1 + 1.2 * i / (kPoints - 1));
        m_data.timeFunctions = {noisyWave()};
        s.m_isTimeGraph = 1;
        s.m_xMin = 0;
        s.m_xMax = 1;
        s.m_yMin = -1.5;
        s.m_yMax = 1.5;
        s.m_logYLimits = {-2, 0.5};
        s.m_yAxis.multiplier = 1;
        s.m_pixelClamp = PixelClampForScreen(kWidth, kHeight);
        testcurves::ShowModelFunctions(s.m_curves, {0});
        s.m_curves.modelFunction(0).format.maxPoints = 0;
    }

    void SetLook(const Look& look)
    {
        CURVEFORMAT& format = s.m_curves.modelFunction(0).format;
        format.line = 1;
        format.width = look.width;
        format.style = look.style;
        format.symbols = look.symbols;
        format.shape = 1;
        format.size = 2;
        s.m_logAbsY = look.logAxis ? 1 : 0;
        s.UpdatePlotLayout(kWidth, kHeight, true);
    }

    // The stroke of the curve, every point kept or not, and the extents measured.
    CStroke Build(bool reduce, bool measuring)
    {
        StrokeBuildOptions options{kWidth, kHeight, false, measuring};
        options.reduceColumns = reduce;
        CurvePipeline pipeline(s, m_data, nullptr, nullptr);
        BuildStrokes(pipeline, m_tables, options, m_strokes);
        m_extents = s.m_dataExtents;
        return m_strokes[0];
    }

    // The stroke painted as the graph paints it.
    QImage Paint(const CStroke& stroke)
    {
        const CURVEFORMAT& format = s.m_curves.modelFunction(0).format;
        const int margin = format.symbols > 0 ? stroke.m_symbolSize + stroke.m_symbolEdge : 0;
        CurvePaintArea area;
        area.lineClip = Grown(s.m_plotRect, 1);
        area.symbolClip = Grown(s.m_plotRect, margin);
        area.symbolTest = Intersected(area.lineClip, Grown(PixelRect{0, 0, kWidth, kHeight}, margin));
        const double yMin = s.m_logAbsY != 0 ? s.m_logYLimits[0] : s.m_yMin;
        const double yMax = s.m_logAbsY != 0 ? s.m_logYLimits[1] : s.m_yMax;
        area.symbolValues = WidenedSymbolWindow(s.m_xMin, s.m_xMax, yMin, yMax, true);
        area.logAbsY = s.m_logAbsY != 0;
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        const ThinLineSplit split{m_tables.thinLineStep, m_tables.thinLineLowerRatio, m_tables.thinLineUpperRatio};
        StrokePainter().Draw(painter, stroke, split, area, format.symbols > 0);
        return image;
    }

    FakeModelData m_data;
    GraphViewState s;
    frame::FormatTables m_tables;
    StrokeList m_strokes;
    std::array<double, 4> m_extents{};
};

TEST_F(ReducedStrokes, PaintTheSamePixelsAndMeasureTheSameExtentsAsEveryPoint)
{
    const Look looks[] = {
        {"solid thin line", 0, 0},
        {"dashed thin line: the pattern follows the path", 0, 1, 0, false, false, false},
        {"dotted thin line", 0, 2, 0, false, false, false},
        {"wide line", 2},
        {"wide line of a dashed style, drawn solid", 3, 1},
        {"line with symbols: every symbol is drawn", 0, 0, 1, false, false, false},
        {"log axis", 0, 0, 0, true},
        {"wide line on a log axis", 1, 0, 0, true},
        {"measuring build of a rescale", 0, 0, 0, false, true},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.what);
        SetLook(look);
        const CStroke every = Build(false, look.measuring);
        const std::array<double, 4> everyExtents = m_extents;
        const CStroke reduced = Build(true, look.measuring);
        EXPECT_EQ(m_extents, everyExtents);
        if (look.reduced)
            EXPECT_LT(reduced.PointCount() * 5, every.PointCount());
        else
            EXPECT_EQ(reduced.m_dataIndices, every.m_dataIndices);
        const QImage everyImage = Paint(every);
        EXPECT_GT(InkedPixels(everyImage), 2000);
        EXPECT_TRUE(Paint(reduced) == everyImage);
    }
}

} // namespace
