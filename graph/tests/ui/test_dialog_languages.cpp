// Every text the graph dialogs show comes by identifier: opened under a
// language that marks each built-in text, a dialog shows no text left
// unmarked but the values it displays.
#include "core/AppSettings.h"
#include "frame/FormatTables.h"
#include "frame/GraphRegistry.h"
#include "frame/testing/MarkedLanguage.h"
#include "graph/testing/FakeModelData.h"
#include "graph/testing/TestCurves.h"
#include "graph/ui/AdditionalTimesDlg.h"
#include "graph/ui/AxisSheet.h"
#include "graph/ui/ChangeTitleDlg.h"
#include "graph/ui/ContextMenuBuilder.h"
#include "graph/ui/CurveFormatDlg.h"
#include "graph/ui/FileDialogEx.h"
#include "graph/ui/FormulaToolsDlg.h"
#include "graph/ui/FreeCurvesDlg.h"
#include "graph/ui/LinkedDlg.h"
#include "graph/ui/ListDlg.h"
#include "graph/ui/NewFuncNameDlg.h"
#include "graph/ui/NewXDialog.h"
#include "graph/ui/OptionsDialog.h"
#include "graph/ui/PointDialog.h"
#include "graph/ui/SelectFunctionDialog.h"
#include "graph/ui/SelectXTimeDialog.h"
#include "graph/ui/SetLimitsDialog.h"
#include "graph/ui/SpecValueDlg.h"

#include <QCheckBox>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace graph_dialog_languages {

// Opens the graph dialogs under a language that marks its texts and reports the texts left without
// a mark. A case pairs a name with a function that builds a dialog and returns it in an Opened,
// with the data texts to be excused. The parameterised test calls that function twice, before the
// marked language exists and again under it, and subtracts the excused texts from those
// UnmarkedTexts finds. The context menus and the import dialog's file kinds have their own tests,
// which keep the same order: register, mark, open.
struct Opened {
    // Not explicit, so a helper can return a braced dialog pointer with its data texts; the
    // pointer to the derived dialog converts to one that owns a QWidget, whose virtual destructor
    // deletes it properly.
    Opened(std::unique_ptr<QWidget> opened, QStringList shown = {})
        : window(std::move(opened))
        , values(std::move(shown))
    {
    }
    std::unique_ptr<QWidget> window;
    QStringList values; // texts of the data shown, no language's
};

struct Case {
    const char* name;
    std::function<Opened()> open;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// Loads a new set on each call and returns it by value, so no two cases share a table.
frame::FormatTables Tables()
{
    frame::FormatTables tables;
    tables.Load();
    return tables;
}

// Both axis cases differ only in the page the sheet opens on.
Opened AxisSheet(bool yPageFirst)
{
    const auto pair = std::make_pair(BuiltInAxisSettings(AxisGraphKind::TimeFunctions),
                                     BuiltInAxisSettings(AxisGraphKind::CoordinateFunctions));
    graph::AxisSheetGraph g;
    g.x = pair.first;
    g.y = pair.second;
    g.xMax = 10;
    return {std::make_unique<CAxisSheet>("Margins and axis options", g, 2, "%g", Tables(),
                                         CAxisSheet::StoredCopies{pair, pair, pair},
                                         yPageFirst ? graph::AxisSheetPage::YAxis : graph::AxisSheetPage::Margins,
                                         [](const graph::AppliedAxes& axes, const graph::AxisApplyFlags&) {
                                             // Hands the applied Y limits back as they came, like
                                             // a graph that accepts them without adjustment.
                                             return std::pair<double, double>{axes.yMin, axes.yMax};
                                         }),
            // The caption is the caller's; the font list names faces.
            {QStringLiteral("Margins and axis options")}};
}

Opened CurveFormat()
{
    // Static because the returned dialog outlives this call; locals would be destroyed before the
    // test reads the window.
    static FakeModelData data;
    // Built once by the lambda, at the first opening, so both openings of the case show the same
    // graph.
    static const GraphViewState s = [] {
        GraphViewState graph;
        graph.m_isTimeGraph = 1;
        CURVEFORMAT plotted;
        plotted.line = 1;
        plotted.maxPoints = 100;
        testcurves::AddFreeCurves(graph.m_curves, {1}, 2, {}, plotted);
        return graph;
    }();
    // The result of SubjectOf is dereferenced, so the state must already hold a curve for index 0.
    // The two names are data and are excused from the mark.
    return {std::make_unique<CCurveFormatDlg>(s, data, *graph::SubjectOf(s, 0), Tables(), std::function<void()>{}),
            {QStringLiteral("FC1"), QStringLiteral("X1")}};
}

// The line kind tells apart three cases of the same StraightLine sheet: the default 1, -1 for the
// horizontal line and 2 for the time line.
Opened Options(graph::OptionsKind kind, int lineKind = 1)
{
    graph::AnnotationOptions values;
    values.lineKind = lineKind;
    return {std::make_unique<COptionsDialog>(kind, values, AnchorGeometry{}, PixelRect{}, 1.0, 1.0, "%g", Tables())};
}

struct NoRefresh : PointDataRefresh {
    void DataChanged(PointDialogGraph&, const PointDataChange&) override { }
    void FinishDeferredChanges() override { }
};

// The same flag goes to the dialog and to InitialApplyBoxes, so the boxes match the kind of graph.
// The callback leaves both of its values as they are.
Opened SetLimits(bool timeGraph)
{
    graph::GraphLimitValues values;
    values.xMax = 10;
    values.sliderMax = 10;
    return {std::make_unique<CSetLimitsDialog>(values, timeGraph, "%g", graph::InitialApplyBoxes(timeGraph, 1, 2),
                                               [](double&, double&) {})};
}

// One layout serves the cases that need one and lasts until the program ends, longer than the
// dialogs that are given it.
SIZINGLAYOUT& Layout()
{
    static SIZINGLAYOUT layout;
    return layout;
}

// The entries hold functions and not dialogs: this array is initialised before main, when there is
// no QApplication yet and no widget may be made.
const Case kCases[] = {
    {"AxisSheet", [] { return AxisSheet(false); }},
    {"AxisSheetYPage", [] { return AxisSheet(true); }},
    {"CurveFormat", CurveFormat},
    {"TextLabelOptions", [] { return Options(graph::OptionsKind::TextLabel); }},
    {"LegendOptions", [] { return Options(graph::OptionsKind::Legend); }},
    {"FreeLineOptions", [] { return Options(graph::OptionsKind::FreeLine); }},
    {"ObjectGroupOptions", [] { return Options(graph::OptionsKind::ObjectGroup); }},
    {"StraightLineOptions", [] { return Options(graph::OptionsKind::StraightLine); }},
    {"HorizontalLineOptions", [] { return Options(graph::OptionsKind::StraightLine, -1); }},
    {"TimeLineOptions", [] { return Options(graph::OptionsKind::StraightLine, 2); }},
    {"NewTimeSet",
     [] {
         return Opened{std::make_unique<CNewTimeSetDlg>(SPECPOINTSET{11, 0.0, 1.0}, "%g")};
     }},
    {"AdditionalTimes",
     [] {
         return Opened{std::make_unique<CAdditionalTimesDlg>(AdditionalTimes{}, std::vector<graph::TimeGraphEntry>{},
                                                             -1, "%g", Layout())};
     }},
    {"FreeCurves",
     [] {
         static frame::GraphRegistry graphs;
         return Opened{std::make_unique<CFreeCurvesDlg>(graphs, Layout(), nullptr)};
     }},
    {"PointDialog",
     [] {
         // Static, since the dialog receives this object through its abstract base and lives on
         // after the lambda returns.
         static NoRefresh refresh;
         return Opened{std::make_unique<CPointDialog>(
             refresh,
             [] {
                 return graph::PointNumberFormats{"%g", "%g"};
             },
             nullptr)};
     }},
    {"FormulaTools", [] { return Opened{std::make_unique<CFormulaToolsDlg>(CFormulaToolsDlg::Hooks{}, nullptr)}; }},
    {"CoordinateGraphLimits", [] { return SetLimits(false); }},
    {"TimeGraphLimits", [] { return SetLimits(true); }},
    {"FreeCurveList", [] { return Opened{std::make_unique<CListDlg>(FunctionListOf(3, {}), Layout(), nullptr)}; }},
    {"TimeFunctionList", [] { return Opened{std::make_unique<CListDlg>(FunctionListOf(1, {}), Layout(), nullptr)}; }},
    {"FreeCurveImportPanel",
     [] {
         // The file dialog's own controls are Qt's: the panel below them is ours.
         static AppSettings settings;
         static int32_t hideLimit = -1;
         auto dialog = std::make_unique<CFileDialogEx>(nullptr, settings, hideLimit, true);
         // The check box named 1411 is the landmark by which the panel is found; it must exist, as
         // the result is used unchecked.
         QWidget* panel = dialog->findChild<QCheckBox*>(QStringLiteral("1411"))->parentWidget();
         // Takes the panel from the file dialog, which would otherwise delete it as its child at
         // the end of this lambda, leaving Opened with a dangling pointer.
         panel->setParent(nullptr);
         return Opened{std::unique_ptr<QWidget>(panel)};
     }},
    {"GraphTitle", [] { return Opened{std::make_unique<CChangeTitleDlg>(1, "1")}; }},
    {"NewXValue",
     [] {
         static double x = 1.0;
         return Opened{std::make_unique<CNewXDialog>(x, "%g", graph::NumberBounds{0, 4})};
     }},
    {"CurrentTime",
     [] {
         // The dialog gets the address of this value, which must therefore outlive the lambda.
         static double t = 1.0;
         return Opened{std::make_unique<CSpecValueDlg>(&t, CSpecValueDlg::TimeLabel().toStdString(), "", "%g")};
     }},
    {"TimeFunctions",
     [] {
         return Opened{std::make_unique<CSelectFunctionDialog>(true, std::vector<std::string>{"1\t2"},
                                                               std::vector<int32_t>{}, nullptr, Layout())};
     }},
    {"LinkedCurves", [] { return Opened{std::make_unique<CLinkedDlg>(LinkedCurveList{})}; }},
    {"NewFunctionName", [] { return Opened{std::make_unique<CNewFuncNameDlg>("1")}; }},
    {"FixedXFunctions",
     [] {
         static FakeModelData data;
         static GraphViewState s;
         s.m_isTimeGraph = 1;
         // Constructed at the first call only, after the state has become a time graph; being the
         // last static here, it is also destroyed before the state and data it was given.
         static graph::FixedXDialogLogic logic(s, data);
         return Opened{std::make_unique<CSelectXTimeDialog>(logic, s, CSelectXTimeDialog::Services{}, Layout())};
     }},
};

class DialogLanguage : public ::testing::TestWithParam<Case> { };

TEST_P(DialogLanguage, ShowsOnlyTextsTakenByIdentifier)
{
    GetParam().open(); // registers the dialog's texts before the language is built
    // Declared before the window, so the window is destroyed first and the language stays in force
    // for as long as it is open.
    MarkedLanguage marked;
    const Opened opened = GetParam().open();
    QStringList unmarked = UnmarkedTexts(*opened.window);
    // Removes whole texts equal to the value; a data value inside a longer unmarked sentence is
    // still reported.
    for (const QString& value : opened.values)
        unmarked.removeAll(value);
    EXPECT_TRUE(unmarked.isEmpty()) << unmarked.join(QStringLiteral(" | ")).toStdString();
}

// Every entry of the graph's context menus, in each state that adds entries.
TEST(GraphContextMenus, ShowOnlyTextsTakenByIdentifier)
{
    // No dialog is opened here to register the menu texts, so it is done directly, and before the
    // marked language is built.
    RegisterContextMenuStrings();
    MarkedLanguage marked;
    std::vector<std::vector<ContextMenuEntry>> menus = {LegendMenuEntries(false), LegendMenuEntries(true),
                                                        TextLabelMenuEntries()};
    for (bool on : {false, true}) {
        // Every flag is off in the first pass and on in the second; the fifth member stays 1 in
        // both.
        const ContextMenuState state{on, on, on, on, 1, on, on, on, on, on, on};
        // Walks the enumerators by number, so it relies on ObjectGroup to FreeLine being
        // contiguous, and a kind added between them is covered as well.
        for (int menu = static_cast<int>(ContextMenuCase::ObjectGroup);
             menu <= static_cast<int>(ContextMenuCase::FreeLine); ++menu)
            menus.push_back(ContextMenuEntries(static_cast<ContextMenuCase>(menu), state));
        // In the first pass this sets the first flag alone, a mixture that the all-off and all-on
        // states do not reach.
        menus.push_back(ContextMenuEntries(ContextMenuCase::StraightLine, ContextMenuState{!on}));
    }
    size_t shown = 0;
    for (const std::vector<ContextMenuEntry>& entries : menus) {
        shown += entries.size();
        QWidget owner;
        // The owner deletes the menu as its child, and through the owner UnmarkedTexts reaches it.
        auto* menu = new QMenu(&owner);
        AppendContextMenuEntries(*menu, entries, frame::CCommandRoute{});
        for (const QAction* action : menu->actions())
            EXPECT_TRUE(action->isSeparator() || !action->text().isEmpty()) << "an entry without its text";
        const QStringList unmarked = UnmarkedTexts(owner);
        EXPECT_TRUE(unmarked.isEmpty()) << unmarked.join(QStringLiteral(" | ")).toStdString();
    }
    // Guards against a hollow pass: if the builders returned empty lists, the loop above would
    // find nothing to object to.
    EXPECT_GT(shown, 50u);
}

TEST(FreeCurveImportDialog, ListsItsFileKindsByIdentifier)
{
    AppSettings settings;
    int32_t hideLimit = -1;
    CFileDialogEx{nullptr, settings, hideLimit}; // registers its texts
    MarkedLanguage marked;
    CFileDialogEx dialog(nullptr, settings, hideLimit);
    // One text holds them all: the language marks its first.
    const QStringList filters = dialog.nameFilters();
    // An assertion and not an expectation, because front() below needs a list that is not empty.
    ASSERT_EQ(filters.size(), 2);
    EXPECT_TRUE(filters.front().startsWith(QString::fromUtf8(MarkedLanguage::kMark))) << filters.front().toStdString();
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(GraphDialogs, DialogLanguage, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace graph_dialog_languages
