// Strokes built with a few points per pixel column paint the same image as
// strokes of every point, and measure the same data extents; both keep the
// points they kept when these tests were written.
#include "graph/ColumnBlocks.h"
#include "graph/StrokeBuilder.h"
#include "graph/testing/FakeModelData.h"
#include "graph/testing/LongRunGraph.h"
#include "graph/testing/TestCurves.h"
#include "graph/ui/StrokePainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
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

// A fingerprint of what a stroke holds: its points in device pixels, exact
// and in data units, their data indices and visibility, the exits and
// re-entries of the points not drawn, and the data extents of the build.
class StrokeDigest {
public:
    explicit StrokeDigest(const std::array<double, 4>& extents) { Add(extents.data(), sizeof extents); }

    StrokeDigest& Add(const CStroke& stroke)
    {
        const size_t n = static_cast<size_t>(stroke.PointCount());
        Add(&n, sizeof n);
        Add(stroke.m_points.data(), n * sizeof(PixelPoint));
        Add(stroke.m_exactPoints.data(), n * sizeof(DoublePoint));
        Add(stroke.m_dataPoints.data(), n * sizeof(DoublePoint));
        Add(stroke.m_dataIndices.data(), n * sizeof(int32_t));
        Add(stroke.m_visible.data(), n * sizeof(int32_t));
        for (size_t i = 0; i < n; ++i) {
            if (stroke.m_visible[i] != 0)
                continue;
            Add(&stroke.m_exits[i], sizeof(PixelPoint));
            Add(&stroke.m_reentries[i], sizeof(PixelPoint));
            Add(&stroke.m_exactExits[i], sizeof(DoublePoint));
            Add(&stroke.m_exactReentries[i], sizeof(DoublePoint));
        }
        return *this;
    }
    uint64_t value() const { return m_hash; }

private:
    void Add(const void* data, size_t count)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < count; ++i)
            m_hash = (m_hash ^ bytes[i]) * 0x100000001b3u;
    }
    uint64_t m_hash = 0xcbf29ce484222325u;
};

struct Look {
    const char* what;
    int32_t width = 0; // index into the line widths: 0 is one pixel
    int32_t style = 0; // 0 solid, 1 dashed, 2 dotted
    int32_t symbols = 0;
    bool logAxis = false;
    bool measuring = false;
    bool reduced = true; // the look lets the builder drop points
};

// A time graph over times 0 .. 1 and values -1.5 .. 1.5 (0.01 .. 3.16 on a
// log axis) showing model functions 0 .. count - 1 with every point.
void ShowTimeGraph(GraphViewState& s, int count)
{
    s.m_isTimeGraph = 1;
    s.m_xMin = 0;
    s.m_xMax = 1;
    s.m_yMin = -1.5;
    s.m_yMax = 1.5;
    s.m_logYLimits = {-2, 0.5};
    s.m_yAxis.multiplier = 1;
    s.m_pixelClamp = PixelClampForScreen(kWidth, kHeight);
    std::vector<int32_t> shown;
    for (int32_t c = 0; c < count; ++c)
        shown.push_back(c);
    testcurves::ShowModelFunctions(s.m_curves, shown);
    for (const int32_t c : shown)
        s.m_curves.modelFunction(c).format.maxPoints = 0;
}

// A time graph showing the wave as model function 0 in the look.
class ReducedStrokes : public testing::Test {
protected:
    ReducedStrokes()
    {
        m_tables.Load();
        for (int i = 0; i < kPoints; ++i)
            m_data.times.push_back(-0.1 + 1.2 * i / (kPoints - 1));
        m_data.timeFunctions = {noisyWave()};
        ShowTimeGraph(s, 1);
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

const Look kLooks[] = {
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

TEST_F(ReducedStrokes, PaintTheSamePixelsAndMeasureTheSameExtentsAsEveryPoint)
{
    for (const Look& look : kLooks) {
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

// The digests of the strokes of every point and of a few points per column
// in each look, taken from the builder as it was when they were written:
// a change of the builder that moves, adds or drops a single point, or
// changes an extent, shows here.
TEST_F(ReducedStrokes, KeepThePointsTheyKept)
{
    const std::pair<uint64_t, uint64_t> kept[std::size(kLooks)] = {
        {0xb872b681d9793ba7u, 0x55fdf80d929261bdu}, {0xb872b681d9793ba7u, 0xb872b681d9793ba7u},
        {0xb872b681d9793ba7u, 0xb872b681d9793ba7u}, {0xb872b681d9793ba7u, 0x55fdf80d929261bdu},
        {0xb872b681d9793ba7u, 0x55fdf80d929261bdu}, {0xb872b681d9793ba7u, 0xb872b681d9793ba7u},
        {0x8b388236e71ad0a8u, 0x1de729198a14abddu}, {0x8b388236e71ad0a8u, 0x1de729198a14abddu},
        {0xb872b681d9793ba7u, 0x55fdf80d929261bdu},
    };
    // The builder sweeps columns in the processor's widest vectors or in the
    // baseline's: both keep the same points.
    for (const bool wide : {false, true}) {
        column_blocks::UseWideVectors(wide);
        for (size_t k = 0; k < std::size(kLooks); ++k) {
            const Look& look = kLooks[k];
            SCOPED_TRACE(std::string(look.what) + (wide ? ", wide vectors" : ""));
            SetLook(look);
            const CStroke every = Build(false, look.measuring);
            const uint64_t everyDigest = StrokeDigest(m_extents).Add(every).value();
            const CStroke reduced = Build(true, look.measuring);
            const uint64_t reducedDigest = StrokeDigest(m_extents).Add(reduced).value();
            EXPECT_EQ(everyDigest, kept[k].first);
            EXPECT_EQ(reducedDigest, kept[k].second);
        }
    }
    column_blocks::UseWideVectors(true);
}

// The graph of a long run: 20 damped waves of 100,001 stored times on a
// 1600 x 1000 plot, every point shown or every third, over times that rise
// evenly or go back and forth.
TEST(ReducedStrokesOfALongRun, KeepThePointsTheyKept)
{
    constexpr int kCurves = 20, kLongPoints = 100001;
    struct Case {
        const char* what;
        int32_t maxPoints;
        double wobble;
        uint64_t digest;
    };
    const Case cases[] = {
        {"every point", kLongPoints, 0, 0x73829af5d1df058bu},
        {"every third point", kLongPoints / 3, 0, 0x91c26e99f964bd57u},
        {"times back and forth", kLongPoints, 0.001, 0xc8dc12a44e580ad4u},
    };
    frame::FormatTables tables;
    tables.Load();
    for (const Case& c : cases) {
        LongRunGraph graph(kCurves, kLongPoints, c.maxPoints, 1600, 1000, c.wobble);
        for (const bool wide : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (wide ? ", wide vectors" : ""));
            column_blocks::UseWideVectors(wide);
            CurvePipeline pipeline(graph.s, graph.data, nullptr, nullptr);
            StrokeList strokes;
            BuildStrokes(pipeline, tables, {1600, 1000, false}, strokes);
            ASSERT_EQ(strokes.size(), static_cast<size_t>(kCurves));
            StrokeDigest digest(graph.s.m_dataExtents);
            for (size_t k = 0; k < strokes.size(); ++k)
                digest.Add(strokes[k]);
            EXPECT_EQ(digest.value(), c.digest);
        }
    }
    column_blocks::UseWideVectors(true);
}

// A time graph of curves over stored times, drawn as ReducedStrokes draws its
// wave.
class StoredTimesGraph {
public:
    StoredTimesGraph(const std::vector<double>& times, const std::vector<std::vector<double>>& curves, bool logAxis)
    {
        m_tables.Load();
        data.times = times;
        data.timeFunctions = curves;
        ShowTimeGraph(s, static_cast<int>(curves.size()));
        s.m_logAbsY = logAxis ? 1 : 0;
        for (int32_t c = 0; c < s.m_curves.modelFunctionCount(); ++c)
            s.m_curves.modelFunction(c).format.line = 1;
        s.UpdatePlotLayout(kWidth, kHeight, true);
    }

    // The digest of the strokes and extents of a build, whose curves find
    // their pixel columns from the stored times once or each from its own
    // points.
    uint64_t Build(bool shareTimeColumns)
    {
        StrokeBuildOptions options{kWidth, kHeight};
        options.shareTimeColumns = shareTimeColumns;
        CurvePipeline pipeline(s, data, nullptr, nullptr);
        BuildStrokes(pipeline, m_tables, options, m_strokes);
        StrokeDigest digest(s.m_dataExtents);
        for (size_t k = 0; k < m_strokes.size(); ++k) {
            EXPECT_GT(m_strokes[k].PointCount(), 100);
            digest.Add(m_strokes[k]);
        }
        return digest.value();
    }

    FakeModelData data;
    GraphViewState s;

private:
    frame::FormatTables m_tables;
    StrokeList m_strokes;
};

std::vector<double> EvenTimes(int count, double first, double last)
{
    std::vector<double> times;
    for (int i = 0; i < count; ++i)
        times.push_back(first + (last - first) * i / (count - 1));
    return times;
}

std::vector<double> Wave(const std::vector<double>& times, double frequency)
{
    std::vector<double> y;
    for (const double t : times)
        y.push_back(std::sin(frequency * t) + 0.3 * std::sin(997 * t));
    return y;
}

// The curves of a time graph sweep the pixel columns found once from the
// stored times; they keep exactly the points, and measure the extents, that
// each finds from its own points.
TEST(StrokesOverTheStoredTimes, KeepThePointsEachCurveKeepsByItsOwnColumns)
{
    const std::vector<double> around = EvenTimes(kPoints, -0.1, 1.1);
    const std::vector<double> wave = noisyWave();
    std::vector<double> lowered = wave;
    for (double& y : lowered)
        y = 0.5 * y - 0.2;
    std::vector<double> gaps = wave;
    for (size_t i = 5000; i < 5200; ++i)
        gaps[i] = kNan;
    for (size_t i = 0; i < gaps.size(); i += 97)
        gaps[i] = kNan;
    // Dense times up to 0.5, then a hundred points a few pixels apart.
    std::vector<double> sparse = EvenTimes(kPoints - 100, 0, 0.5);
    for (int j = 1; j <= 100; ++j)
        sparse.push_back(0.5 + 0.5 * j / 100);
    // A third of the points within a hundred-thousandth.
    std::vector<double> crowded = EvenTimes(10000, 0, 0.3);
    for (int j = 0; j < 10000; ++j)
        crowded.push_back(0.3 + 1e-5 * j / 10000);
    for (const double t : EvenTimes(kPoints - 20000, 0.30001, 1))
        crowded.push_back(t);
    std::vector<double> wobbling = around;
    for (double& t : wobbling)
        t += 0.001 * std::sin(3000 * t);
    struct Case {
        const char* what;
        std::vector<double> times;
        std::vector<std::vector<double>> curves;
        bool logAxis = false;
    };
    const Case cases[] = {
        {"noisy waves with spikes, zeros and runs above the plot, over times beyond the window",
         around,
         {wave, lowered}},
        {"gaps of undefined values", around, {gaps, wave}},
        {"one point a column where the times are sparse", sparse, {Wave(sparse, 20), Wave(sparse, 31)}},
        {"many points on one column", crowded, {Wave(crowded, 20), Wave(crowded, 31)}},
        {"times that go back and forth", wobbling, {wave, Wave(wobbling, 31)}},
        {"a log axis", around, {wave, lowered}, true},
    };
    for (const bool wide : {false, true}) {
        column_blocks::UseWideVectors(wide);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (wide ? ", wide vectors" : ""));
            StoredTimesGraph graph(c.times, c.curves, c.logAxis);
            EXPECT_EQ(graph.Build(true), graph.Build(false));
        }
    }
    column_blocks::UseWideVectors(true);
}

// A running simulation stores more times between builds: the columns of the
// longer run are found anew.
TEST(StrokesOverTheStoredTimes, OfAGrowingRunKeepThePointsOfAFreshBuild)
{
    const std::vector<double> times = EvenTimes(kPoints, -0.1, 1.1);
    StoredTimesGraph graph(times, {noisyWave(), Wave(times, 31)}, false);
    const uint64_t fresh = graph.Build(false);
    graph.data.times.resize(kPoints / 2);
    graph.Build(true);
    graph.data.times = times;
    EXPECT_EQ(graph.Build(true), fresh);
}

} // namespace
