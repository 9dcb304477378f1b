// Stroke building and painting at the sizes a long run reaches: 20 model
// f(t) curves of 100,001 stored points each on a 1600 x 1000 plot, first
// with every point drawn, beside its floor, a bare read of the same points in
// the same run, then skipped to the default 501 points shown; and
// the same repaint with 50 free-form lines of 200 vertices, 50 text labels,
// or both over the curves. The
// stroke build holds the data lock for its whole run, so its time is also
// how long the simulation thread may wait. Painting draws the built strokes
// into an off-screen image on Qt's offscreen platform.

#include "AllocationCounter.h"
#include "frame/FormatTables.h"
#include "graph/StrokeBuilder.h"
#include "graph/TextLabels.h"
#include "graph/testing/LongRunGraph.h"
#include "graph/ui/LinePainter.h"
#include "graph/ui/StrokePainter.h"
#include "graph/ui/TextBox.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int kCurves = 20;
constexpr int kPoints = 100001;
constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

QGuiApplication& Application()
{
    static int argc = 1;
    static char name[] = "graph_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return *application;
}

// A time graph of kCurves damped waves over kPoints stored times in 0 .. 1,
// each curve drawn with at most `maxPoints` points.
struct GraphFixture : LongRunGraph {
    explicit GraphFixture(int32_t maxPoints)
        : LongRunGraph(kCurves, kPoints, maxPoints, kWidth, kHeight)
    {
        tables.Load();
    }

    void Build()
    {
        CurvePipeline pipeline(s, data, nullptr, nullptr);
        BuildStrokes(pipeline, tables, {kWidth, kHeight, false}, strokes);
    }

    frame::FormatTables tables;
    StrokeList strokes;
};

// The floor of a build of every point: the times and values of every curve
// read through the model data as the build reads them, each point's bits
// added up, so that every value is loaded and nothing else is done.
uint64_t BareRead(const FakeModelData& data)
{
    uint64_t sum = 0;
    for (int c = 0; c < kCurves; ++c) {
        const formula::TimeFunctionData curve = data.TimeFunction(c);
        for (int32_t i = 0; i < curve.valueCount; ++i) {
            uint64_t x = 0, y = 0;
            std::memcpy(&x, &curve.times[i], sizeof x);
            std::memcpy(&y, &curve.values[i], sizeof y);
            sum += x + y;
        }
    }
    return sum;
}

// Processor seconds of this thread: on a machine others share, the time
// a step took apart from the time it waited for the processor.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

void BareRead20x100001(benchmark::State& state)
{
    GraphFixture graph(kPoints);
    for (auto _ : state)
        benchmark::DoNotOptimize(BareRead(graph.data));
}
BENCHMARK(BareRead20x100001)->Unit(benchmark::kMillisecond);

void buildStrokes(benchmark::State& state, int32_t maxPoints)
{
    GraphFixture graph(maxPoints);
    graph.Build(); // the strokes' arrays reach their size
    const std::size_t before = bench::liveBytes();
    bench::resetPeakBytes();
    const double start = ThreadSeconds();
    for (auto _ : state)
        graph.Build();
    const double buildSeconds = ThreadSeconds() - start;
    int64_t points = 0;
    for (size_t k = 0; k < graph.strokes.size(); ++k)
        points += graph.strokes[k].PointCount();
    state.counters["points_drawn"] = static_cast<double>(points);
    state.counters["bytes_allocated_per_build"] = static_cast<double>(bench::peakBytes() - before);
    if (maxPoints != kPoints)
        return;
    // As many bare reads right after, on the same core, both in processor time.
    const double readStart = ThreadSeconds();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
        benchmark::DoNotOptimize(BareRead(graph.data));
    const double readSeconds = ThreadSeconds() - readStart;
    state.counters["bare_read_ms"] = 1e3 * readSeconds / static_cast<double>(state.iterations());
    state.counters["over_bare_read"] = buildSeconds / readSeconds;
}

void BuildStrokes20x100001(benchmark::State& state)
{
    buildStrokes(state, kPoints);
}
BENCHMARK(BuildStrokes20x100001)->Unit(benchmark::kMillisecond);

// The builds of a run that goes on: every build has a column of points more
// than the one before, from half the run to the whole (and over again).
void BuildStrokes20x100001Growing(benchmark::State& state)
{
    GraphFixture graph(kPoints);
    const std::vector<double> times = graph.data.times;
    constexpr int32_t kFirst = kPoints / 2, kColumn = 64;
    int32_t count = kFirst;
    for (auto _ : state) {
        count = count + kColumn <= kPoints ? count + kColumn : kFirst;
        graph.data.times.assign(times.begin(), times.begin() + count);
        graph.Build();
    }
}
BENCHMARK(BuildStrokes20x100001Growing)->Unit(benchmark::kMillisecond);

void BuildStrokes20x100001Shown501(benchmark::State& state)
{
    buildStrokes(state, GraphViewState::kDefaultMaxPoints);
}
BENCHMARK(BuildStrokes20x100001Shown501)->Unit(benchmark::kMillisecond);

// Paints the built strokes into an image the size of the plot's client area.
class OffscreenPaint {
public:
    explicit OffscreenPaint(GraphFixture& graph)
        : m_graph(graph)
        , m_image((Application(), kWidth), kHeight, QImage::Format_RGB32)
        , m_split{graph.tables.thinLineStep, graph.tables.thinLineLowerRatio, graph.tables.thinLineUpperRatio}
    {
    }

    void Paint()
    {
        m_image.fill(Qt::white);
        QPainter p(&m_image);
        for (size_t k = 0; k < m_graph.strokes.size(); ++k) {
            CStroke& stroke = m_graph.strokes[k];
            stroke.ConvertToDevice(kWidth, kHeight, m_graph.s.m_pixelClamp);
            m_painter.DrawThin(p, stroke, m_split);
        }
        LinePainter(m_graph.tables).PaintLines(p, m_graph.s, nullptr, nullptr);
        // Labels paint themselves over the graph as the view's children do.
        for (size_t i = 0; i < m_graph.s.m_labelRecords.size(); ++i) {
            const LABELRECORD& r = m_graph.s.m_labelRecords[i];
            PaintLabel(p, QPoint(r.x, r.y), r, m_graph.s.m_labelTexts[i], m_graph.tables);
        }
    }

private:
    GraphFixture& m_graph;
    QImage m_image;
    ThinLineSplit m_split;
    StrokePainter m_painter;
};

// A repaint of strokes already converted to device points (an expose, a
// window moved over the graph).
void paintStrokes(benchmark::State& state, int32_t maxPoints)
{
    GraphFixture graph(maxPoints);
    graph.Build();
    OffscreenPaint paint(graph);
    paint.Paint();
    for (auto _ : state)
        paint.Paint();
}

void PaintStrokes20x100001(benchmark::State& state)
{
    paintStrokes(state, kPoints);
}
BENCHMARK(PaintStrokes20x100001)->Unit(benchmark::kMillisecond);

void PaintStrokes20x100001Shown501(benchmark::State& state)
{
    paintStrokes(state, GraphViewState::kDefaultMaxPoints);
}
BENCHMARK(PaintStrokes20x100001Shown501)->Unit(benchmark::kMillisecond);

// 50 free-form lines of 200 vertices each, zig-zags across the plot, half of
// them two pixels wide.
void addLines(GraphFixture& graph)
{
    constexpr int kLines = 50, kVertices = 200;
    const PixelRect plot = graph.s.m_plotRect;
    const AnchorGeometry geometry = AnchorGeometry::Of(graph.s, kWidth, kHeight);
    for (int l = 0; l < kLines; ++l) {
        std::vector<PixelPoint> vertices;
        for (int v = 0; v < kVertices; ++v)
            vertices.push_back({plot.left + v * plot.Width() / kVertices,
                                plot.top + (l * 17 + (v % 2 == 0 ? 0 : 60)) % plot.Height()});
        const lines::LinePen pen{0, l % 2, l % kPaletteColorCount};
        lines::AddFreeLine(graph.s, vertices, pen, 1 + l % 2, geometry);
    }
}

// 50 two-line labels spread over the plot, a third of them turned each way,
// every other one framed.
void addLabels(GraphFixture& graph)
{
    constexpr int kLabels = 50, kColumns = 10;
    const PixelRect plot = graph.s.m_plotRect;
    const AnchorGeometry geometry = AnchorGeometry::Of(graph.s, kWidth, kHeight);
    for (int l = 0; l < kLabels; ++l) {
        GraphFontBlock font;
        SetFixedText(font.faceName, "Sans Serif");
        font.size = 10;
        font.border = l % 2;
        LABELRECORD record = NewLabelRecord(font);
        record.direction = l % 3;
        record.textColor = l % kPaletteColorCount;
        const std::string text = "Label " + std::to_string(l) + "\r\nU = 1.25 V";
        const QSize size = MeasureLabel(record, text);
        const PixelPoint at{plot.left + (l % kColumns) * plot.Width() / kColumns,
                            plot.top + (l / kColumns) * plot.Height() / (kLabels / kColumns)};
        AnchorLabelAt(record, geometry, at, size.width(), size.height());
        AddTextLabel(graph.s, record, text);
    }
}

// The 501-point repaint with annotations over the curves.
void paintAnnotated(benchmark::State& state, bool withLines, bool withLabels)
{
    GraphFixture graph(GraphViewState::kDefaultMaxPoints);
    graph.Build();
    if (withLines)
        addLines(graph);
    if (withLabels)
        addLabels(graph);
    OffscreenPaint paint(graph);
    paint.Paint();
    for (auto _ : state)
        paint.Paint();
}

void PaintStrokes20x100001Shown501With50Lines(benchmark::State& state)
{
    paintAnnotated(state, true, false);
}
BENCHMARK(PaintStrokes20x100001Shown501With50Lines)->Unit(benchmark::kMillisecond);

void PaintStrokes20x100001Shown501With50Labels(benchmark::State& state)
{
    paintAnnotated(state, false, true);
}
BENCHMARK(PaintStrokes20x100001Shown501With50Labels)->Unit(benchmark::kMillisecond);

void PaintStrokes20x100001Shown501With50LinesAnd50Labels(benchmark::State& state)
{
    paintAnnotated(state, true, true);
}
BENCHMARK(PaintStrokes20x100001Shown501With50LinesAnd50Labels)->Unit(benchmark::kMillisecond);

// The paint that follows a stroke build, as at every tick of a run: the
// strokes are converted to device points first.
void FirstPaintAfterBuild20x100001(benchmark::State& state)
{
    GraphFixture graph(kPoints);
    OffscreenPaint paint(graph);
    for (auto _ : state) {
        state.PauseTiming();
        graph.Build();
        state.ResumeTiming();
        paint.Paint();
    }
}
BENCHMARK(FirstPaintAfterBuild20x100001)->Unit(benchmark::kMillisecond);

// A tick of a run at the default 501 points shown: the build and the paint
// that follows it.
void BuildAndFirstPaint20x100001Shown501(benchmark::State& state)
{
    GraphFixture graph(GraphViewState::kDefaultMaxPoints);
    graph.Build();
    OffscreenPaint paint(graph);
    for (auto _ : state) {
        graph.Build();
        paint.Paint();
    }
}
BENCHMARK(BuildAndFirstPaint20x100001Shown501)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
