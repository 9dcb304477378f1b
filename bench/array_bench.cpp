// User arrays: an initialiser evaluated into 1e6 and 1e8 elements, a
// constant and one that reads the index identifiers, in elements per
// second; and repainting the window of a 3000 x 3000 array scrolled to the
// middle of its default slice (1000 x 1000 cells). The window paints on Qt's
// offscreen platform.
#include "core/GraphApp.h"
#include "formula/ArrayRuntime.h"
#include "frame/ui/DocView.h"
#include "program/ArrayDefinition.h"
#include "program/ArrayInitialization.h"
#include "program/ArraySlice.h"
#include "program/ui/ArrayWindow.h"
#include "program/ui/ArrayWindows.h"
#include "program/ui/ProgramWindows.h"
#include "tables/ui/GridCtrl2.h"

#include <QApplication>
#include <QMdiArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QApplication& Application()
{
    static int argc = 1;
    static char name[] = "array_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *application;
}

// A user array of `extents` and `type` in `app`, allocated.
formula::ARRAYDATA& AddArray(CGraphApp& app, std::vector<uint32_t> extents, int32_t type, const char* initializer)
{
    formula::ARRAYDATA array = app.workspace().arrayTemplate();
    array.dimensionCount = static_cast<int32_t>(extents.size());
    std::copy(extents.begin(), extents.end(), array.extents);
    array.elementType = type;
    program::ComputeStrides(array);
    formula::ComputeArraySize(array);
    program::StoreText(array.initializer, sizeof array.initializer, initializer);
    formula::AllocateArrayData(array);
    UserArrays& arrays = app.workspace().userArrays();
    arrays.arrays.insert(arrays.arrays.begin() + arrays.count, array);
    arrays.views.push_back(program::FreshArrayView(ArrayViewTemplate(), array, arrays.count));
    ++arrays.count;
    return arrays.arrays[static_cast<size_t>(arrays.count - 1)];
}

// The calculation worker evaluates, so the rates count real time. 1e8
// elements are kept to one byte each, so that the run needs 100 MB.
void BM_InitializeArray(benchmark::State& state)
{
    const auto elements = static_cast<uint32_t>(state.range(0));
    const bool indices = state.range(1) != 0;
    CGraphApp app;
    formula::ARRAYDATA& array =
        AddArray(app, {elements / 1000, 1000}, elements > 10'000'000 ? 6 : 0, indices ? "i1+i2*0.5" : "3.5");
    const program::InitializerContext context;
    for (auto _ : state) {
        program::CompiledInitializer initializer = program::CompileArrayInitializer(app.formulas(), array, context);
        program::ArrayChanges changes{};
        program::RunArrayInitialization(app.formulas(), app.workspace(), array, initializer, context, 0, changes);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * elements);
    state.SetLabel(indices ? "index identifiers" : "constant");
    formula::FreeArrayData(array);
}
BENCHMARK(BM_InitializeArray)
    ->ArgsProduct({{1'000'000, 100'000'000}, {0, 1}})
    ->ArgNames({"elements", "indices"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_RepaintScrolledSlice(benchmark::State& state)
{
    Application();
    CGraphApp app;
    formula::ARRAYDATA& array = AddArray(app, {3000, 3000}, 0, "0");
    for (int64_t k = 0; k < array.elementCount; ++k)
        static_cast<double*>(array.data)[k] = k * 0.001;
    ProgramWindows programs({app.workspace(), app.formulas(), app.settings(), app.windows(), app.host(), nullptr, {}});
    ArrayWindows windows({app.settings(), programs, app.project()});
    std::unique_ptr<frame::CDocTemplate> arrayTemplate = windows.MakeTemplate(174);
    QMdiArea area;
    area.resize(1600, 1000);
    area.show();
    app.windows().newWindowRequest().array = 0;
    frame::CDocument* document = arrayTemplate->OpenNewDocument(area);
    auto* view = document ? dynamic_cast<CArrayView*>(document->GetViews().front()) : nullptr;
    if (!view) {
        state.SkipWithError("no array window");
        return;
    }
    view->parentWidget()->resize(1500, 950);
    QCoreApplication::processEvents();
    tables::CGridCtrl2& grid = *view->grid();
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum() / 2);
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum() / 2);
    for (auto _ : state)
        grid.viewport()->repaint();
    state.counters["rows"] = grid.GetRowCount();
    state.counters["columns"] = grid.GetColumnCount();
    formula::FreeArrayData(array);
}
BENCHMARK(BM_RepaintScrolledSlice)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
