// A window that shows the program's grids without the rest of the program:
// a 1,000,000-row virtual CGridCtrl2 whose texts are made when they are
// painted, and a small CGridCtrl3 fitted to its texts. Built with the tests,
// not installed.
#include "platform/TextFormat.h"
#include "tables/GridTypes.h"
#include "tables/ui/GridCtrl3.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStringList>

#include <cmath>
#include <map>
#include <string>

namespace {

// Counts data rows only: the header is one row more, so the grid gets 1,000,001 rows and its last
// row is numbered 1000000.
constexpr int kRows = 1'000'000;
constexpr int kColumns = 8;

// The owner of the virtual grid: values are computed from the position
// unless the user typed one.
class VirtualTableOwner : public tables::GridOwner {
public:
    explicit VirtualTableOwner(tables::CGridCtrl2& grid, QStatusBar& status)
        : m_grid(grid)
        , m_status(status)
    {
    }

    // The single source of cell texts, shared by painting and copying, so both show the same. For
    // row 1000, column 2 it computes sin(1000 * 0.001 * 2) * 2, which is sin(2) * 2, and gives
    // 1.81859.
    std::string Text(int row, int col) const
    {
        // Looked up first, so a typed text wins over the headers and row numbers too.
        if (const auto edited = m_edited.find({row, col}); edited != m_edited.end())
            return edited->second;
        // Tested before the column, so that the corner cell reads "Row" and not "0".
        if (row == 0)
            return col == 0 ? "Row" : "f" + std::to_string(col) + "(t)";
        if (col == 0)
            return std::to_string(row);
        return platform::formatDouble(std::sin(row * 0.001 * col) * col, "%.6g");
    }

    // Static, since the grid calls it through a plain function pointer; the object comes back
    // through data, which must be the VirtualTableOwner set as CallbackData.
    static void FillRows(int firstRow, int lastRow, void* data)
    {
        auto* owner = static_cast<VirtualTableOwner*>(data);
        // The header rows are written on every call, whichever rows the range covers.
        for (int row = 0; row < owner->m_grid.GetFixedRowCount(); ++row)
            for (int col = 0; col < kColumns; ++col)
                owner->m_grid.SetItemText(row, col, owner->Text(row, col));
        // lastRow is included in the range.
        for (int row = firstRow; row <= lastRow; ++row)
            for (int col = 0; col < kColumns; ++col)
                owner->m_grid.SetItemText(row, col, owner->Text(row, col));
    }
    static std::string CopyText(int row, int col, void* data)
    {
        // Asks Text and not the grid's cell, so a row that was never filled for painting still
        // copies its proper text.
        return static_cast<VirtualTableOwner*>(data)->Text(row, col);
    }
    static void CellEdited(int row, int col, void* data, const char* text)
    {
        // A later edit of the same cell replaces the earlier one. An empty text is stored as well,
        // so a cleared cell stays blank and does not return to its computed value.
        static_cast<VirtualTableOwner*>(data)->m_edited[{row, col}] = text;
    }

    int OnGridNotify(tables::CGridCtrl2& grid, int code, int row, int col) override
    {
        // Both a moved focus and a finished edit refresh the status line; other codes are ignored,
        // and the answer is 0 in either case.
        if (code == tables::notify::ItemChanged || code == tables::notify::EndLabelEdit) {
            const tables::CCellRange range = grid.GetSelectedCellRange();
            m_status.showMessage(QStringLiteral("Focus row %1, column %2; %3 cells selected (rows %4-%5)")
                                     .arg(row)
                                     .arg(col)
                                     .arg(grid.GetSelectedCount())
                                     .arg(range.minRow)
                                     .arg(range.maxRow));
        }
        return 0;
    }

private:
    tables::CGridCtrl2& m_grid;
    QStatusBar& m_status;
    // Keyed by row and column. It holds edited cells only, so its size follows the number of edits
    // and not the million rows.
    std::map<std::pair<int, int>, std::string> m_edited;
};

// Answers 0 to every notification, for the grid whose events need no handling here.
class NoOwner : public tables::GridOwner {
public:
    int OnGridNotify(tables::CGridCtrl2&, int, int, int) override { return 0; }
};

// The counts are set before the texts, and the texts before the fitting, which measures them.
void FillFittedGrid(tables::CGridCtrl3& grid)
{
    grid.SetColumnCount(4);
    grid.SetRowCount(12);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    const QStringList headers{"No.", "Time t (s)", "Current density through the left electrode (A/m2)", "Hidden"};
    for (int col = 0; col < 4; ++col)
        grid.SetItemText(0, col, headers[col].toStdString());
    for (int row = 1; row < 12; ++row) {
        grid.SetItemText(row, 0, std::to_string(row));
        grid.SetItemText(row, 1, platform::formatDouble(row * 0.25, "%f"));
        grid.SetItemText(row, 2, platform::formatDouble(std::exp(-row * 0.3), "%f"));
        grid.SetItemText(row, 3, "x");
    }
    // One flag per column, so the length must match the column count of 4; only column 1 is
    // flagged.
    grid.ReadOnlyColumns().assign(4, 0);
    grid.ReadOnlyColumns()[1] = 1;
    grid.FitCellsToText(0, true);
    grid.SetColumnWidth(2, 140);
    grid.FitColumnsToRowText(0, true, -1, 0);
    // Comes after both fitting calls, so that neither can give the hidden column a width again.
    grid.SetColumnWidth(3, 0);
    grid.SetRowHeightsFromFont();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Grid kit"));

    auto* central = new QWidget(&window);
    auto* layout = new QHBoxLayout(central);
    auto* virtualGrid = new tables::CGridCtrl2(0, 0, 0, 0);
    auto* fittedGrid = new tables::CGridCtrl3(false);
    // statusBar() creates the bar on its first call, so the reference is valid before the window
    // is shown.
    VirtualTableOwner owner(*virtualGrid, *window.statusBar());
    NoOwner fittedOwner;

    virtualGrid->NoClearing = true;
    virtualGrid->SetColumnCount(kColumns);
    virtualGrid->SetRowCount(kRows + 1);
    virtualGrid->SetFixedRowCount(1);
    virtualGrid->SetFixedColumnCount(1);
    virtualGrid->SetUniformSizes(20, 24, 110, 70);
    // The same object is registered twice: here as the untyped pointer for the static callbacks,
    // and through SetOwner for OnGridNotify.
    virtualGrid->CallbackData = &owner;
    virtualGrid->RowsFillCallback = &VirtualTableOwner::FillRows;
    virtualGrid->CopyTextCallback = &VirtualTableOwner::CopyText;
    virtualGrid->CellEditedCallback = &VirtualTableOwner::CellEdited;
    virtualGrid->SetOwner(&owner);
    virtualGrid->Create(QRect(0, 0, 900, 700), central, 100);
    fittedGrid->SetOwner(&fittedOwner);
    fittedGrid->Create(QRect(0, 0, 400, 300), central, 101);
    FillFittedGrid(*fittedGrid);
    // The layout makes central the grids' parent and sets their sizes, sharing the width 3 to 2:
    // of 1500 pixels about 900 and 600, less margins and spacing.
    layout->addWidget(virtualGrid, 3);
    layout->addWidget(fittedGrid, 2);
    window.setCentralWidget(central);

    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    QAction* print = file->addAction(QStringLiteral("&Print..."));
    print->setShortcut(QKeySequence::Print);
    // The grid is also the connection's context object, so the connection ends with it and the
    // captured pointer is not used after its deletion.
    QObject::connect(print, &QAction::triggered, virtualGrid, [virtualGrid] { virtualGrid->PrintWithDialog(); });
    QAction* quit = file->addAction(QStringLiteral("&Quit"));
    QObject::connect(quit, &QAction::triggered, &application, &QApplication::quit);

    window.resize(1500, 900);
    window.show();
    virtualGrid->setFocus();
    return application.exec();
}
