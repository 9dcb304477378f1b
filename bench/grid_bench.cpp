// The grid kit at sizes the data tables reach: memory per cell of a
// 1,000,000 x 20 grid, painting a 1,000,000-row virtual grid at its top,
// middle and end, scroll steps with their repaint at several row counts,
// copying 100,000 x 5 cells, the geometry of 100,000,000 rows, and the fit
// of a data table's name row that every paint of the table does. The
// windows paint on Qt's offscreen platform.

#include "platform/TextFormat.h"
#include "tables/GridGeometry.h"
#include "tables/GridText.h"
#include "tables/ui/GridCtrl2.h"
#include "tables/ui/GridCtrl3.h"

#include <QApplication>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr int kColumns = 20;

QApplication& Application()
{
    static int argc = 1;
    static char name[] = "grid_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *application;
}

// Texts made when rows are painted, as the data table's owner does.
void FillRows(int firstRow, int lastRow, void* data)
{
    auto* grid = static_cast<tables::CGridCtrl2*>(data);
    char text[32];
    for (int row = firstRow; row <= lastRow; ++row) {
        grid->SetItemText(row, 0, std::to_string(row));
        for (int col = 1; col < kColumns; ++col) {
            const auto end =
                std::to_chars(text, text + sizeof text, std::sin(row * 0.001 * col), std::chars_format::scientific, 6);
            grid->SetItemText(row, col, std::string(text, end.ptr));
        }
    }
}

// A shown 1600 x 1000 virtual grid of `rows` body rows.
std::unique_ptr<tables::CGridCtrl2> MakeVirtualGrid(int rows)
{
    Application();
    auto grid = std::make_unique<tables::CGridCtrl2>(rows + 1, kColumns, 1, 1);
    grid->SetUniformSizes(20, 24, 110, 70);
    grid->CallbackData = grid.get();
    grid->RowsFillCallback = &FillRows;
    grid->resize(1600, 1000);
    grid->show();
    grid->ResetScrollBars();
    QCoreApplication::processEvents();
    return grid;
}

void BM_BytesPerCell(benchmark::State& state)
{
    const bool filled = state.range(0);
    for (auto _ : state) {
        tables::GridModel model;
        model.SetColumnCount(kColumns);
        model.SetRowCount(1'000'000);
        for (int row = 0; filled && row < 1'000'000; ++row)
            for (int col = 0; col < kColumns; ++col)
                model.SetItemText(row, col, "1.25e-3");
        state.counters["bytes_per_cell"] = static_cast<double>(model.AllocatedBytes()) / (1'000'000.0 * kColumns);
    }
}
BENCHMARK(BM_BytesPerCell)->Arg(0)->Arg(1)->ArgName("filled")->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PaintVirtualGrid(benchmark::State& state)
{
    const auto grid = MakeVirtualGrid(1'000'000);
    QScrollBar* bar = grid->verticalScrollBar();
    bar->setValue(static_cast<int>(bar->maximum() * (state.range(0) / 2.0)));
    for (auto _ : state)
        grid->viewport()->repaint();
    state.SetLabel(state.range(0) == 0 ? "top" : state.range(0) == 1 ? "middle" : "end");
}
BENCHMARK(BM_PaintVirtualGrid)->DenseRange(0, 2)->ArgName("place")->Unit(benchmark::kMillisecond);

// One scroll step and the repaint it asks for, as the event loop would run
// it: 0 line down, 1 page down, 2 thumb to a far place.
void BM_ScrollStep(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(1));
    const auto grid = MakeVirtualGrid(rows);
    QScrollBar* bar = grid->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    int step = 0;
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0:
            bar->triggerAction(++step % 2 ? QAbstractSlider::SliderSingleStepAdd
                                          : QAbstractSlider::SliderSingleStepSub);
            break;
        case 1:
            bar->triggerAction(++step % 2 ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
            break;
        default: bar->setValue(++step % 2 ? bar->maximum() / 7 : bar->maximum() - bar->maximum() / 5); break;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
    state.SetLabel(state.range(0) == 0 ? "line" : state.range(0) == 1 ? "page" : "thumb");
}
BENCHMARK(BM_ScrollStep)
    ->ArgsProduct({{0, 1, 2}, {1'000, 1'000'000, 100'000'000}})
    ->ArgNames({"step", "rows"})
    ->Unit(benchmark::kMillisecond);

void BM_CopyText(benchmark::State& state)
{
    tables::GridModel model;
    model.SetRowCount(100'000);
    model.SetColumnCount(5);
    for (int row = 0; row < 100'000; ++row)
        for (int col = 0; col < 5; ++col)
            model.SetItemText(row, col, platform::formatDouble(row * 0.5 + col, "%.14e"));
    model.SetSelectedRange({0, 0, 99'999, 4}, true, false, {}, {});
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string copied = tables::BuildCopyText(model, model.GetSelectedCellRange(), {});
        bytes = copied.size();
        benchmark::DoNotOptimize(copied.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_CopyText)->Unit(benchmark::kMillisecond);

// Hit tests, visible ranges and bringing far cells into view at 100,000,000
// rows: uniform heights (0) and a height per row (1).
void BM_Geometry(benchmark::State& state)
{
    const bool individual = state.range(0);
    std::unique_ptr<tables::GridModel> model =
        individual ? std::make_unique<tables::IndividualGridModel>(true) : std::make_unique<tables::GridModel>();
    model->SetColumnCount(5);
    model->SetRowCount(100'000'000);
    model->SetFixedRowCount(1);
    for (int row = 0; individual && row < 1000; ++row)
        model->SetRowHeight(row * 99'991, 1 + row % 30);
    tables::GridGeometry geometry(*model);
    geometry.ResetScrollBars(1600, 1000, 15, 15);
    geometry.SetClientSize(1585, 985);
    int target = 0;
    for (auto _ : state) {
        target = (target + 48'271'117) % 100'000'000;
        geometry.EnsureVisible(target, 2);
        benchmark::DoNotOptimize(geometry.GetCellFromPt(300, 500));
        benchmark::DoNotOptimize(geometry.GetVisibleNonFixedCellRange());
    }
    state.SetLabel(individual ? "height per row" : "uniform heights");
}
BENCHMARK(BM_Geometry)->Arg(0)->Arg(1)->ArgName("individual")->Unit(benchmark::kMicrosecond);

// The data table fits its name row to the names wrapped in their columns at
// every paint: `columns` columns of a three-word name each.
void BM_NameRowFit(benchmark::State& state)
{
    Application();
    const int columns = static_cast<int>(state.range(0));
    tables::CGridCtrl3 grid;
    grid.SetColumnCount(columns);
    grid.SetRowCount(4);
    grid.SetFixedRowCount(3);
    grid.SetRowHeight(2, 20);
    for (int col = 0; col < columns; ++col) {
        grid.SetColumnWidth(col, 110);
        grid.SetItemText(2, col, "hole current " + std::to_string(col));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(grid.FitColumnsToRowText(2, false, -1, 100));
    state.SetItemsProcessed(state.iterations() * columns);
}
BENCHMARK(BM_NameRowFit)->Arg(20)->Arg(2000)->ArgName("columns")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
