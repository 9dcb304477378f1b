// Every dialog and window of the program windows takes the texts it shows by
// identifier, so that a language table replaces them all.
#include "program/ui/ArrayDialog.h"
#include "program/ui/ArrayViewOptDlg.h"
#include "program/ui/ArrayViewOptionsTarget.h"
#include "program/ui/ArrayWindow.h"
#include "program/ui/ArrayWindows.h"
#include "program/ui/DllFunctionsDialog.h"
#include "program/ui/NewArrayDialog.h"
#include "program/ui/NewParmDialog.h"
#include "program/ui/OverwritePromptDlg.h"
#include "program/ui/ParmDialog.h"
#include "program/ui/ParmValueFormatDlg.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramWindows.h"
#include "program/ui/SubroutineDialog.h"
#include "program/ui/SubroutineNameDlg.h"
#include "program/ui/TextEditorOptionsDlg.h"

#include "core/GraphApp.h"
#include "core/NewWindowRequest.h"
#include "formula/ArrayData.h"
#include "frame/testing/MarkedLanguage.h"
#include "frame/testing/TestApplication.h"
#include "graph/testing/RightPressMenu.h"
#include "program/SubroutineActions.h"
#include "tables/ui/GridCtrl2.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One subroutine, with nothing behind it.
class OneSubroutine : public program::SubroutineActions {
public:
    // One row is enough for WithListMenu, which opens the menu on the first row.
    int count() const override { return 1; }
    std::string name(int) const override { return "s"; }
    std::string formalList(int) const override { return "s(x)"; }
    int targetSubroutine() const override { return -1; }
    void Remove(int) override { }
    void Duplicate(int) override { }
    void Swap(int, int) override { }
    bool Copy(int) override { return false; }
    // The braces make an empty optional, meaning no subroutines on the clipboard, which differs
    // from an empty list of them.
    std::optional<std::vector<program::CopiedSubroutine>> ClipboardSubroutines() override { return {}; }
    program::NameSpaces nameSpaces() const override { return {}; }
    void InsertPasted(int, const program::CopiedSubroutine&) override { }
    bool ReplacePasted(int, const program::CopiedSubroutine&) override { return false; }
    void AfterPaste() override { }
    int AskOverwrite(const std::string&) override { return 0; }
    void Warn(const std::string&) override { }
    void ShowConflicts(const std::vector<program::IdentifierConflict>&) override { }
};

// An array window of a 2 x 3 array, as the view options dialog sees it.
class ArrayWindowStandIn : public ArrayViewOptionsTarget {
public:
    ArrayWindowStandIn()
    {
        m_array.dimensionCount = 2;
        m_array.extents[0] = 2;
        m_array.extents[1] = 3;
    }
    // The interface hands out a modifiable array from a const method, which is why m_array is
    // mutable.
    formula::ARRAYDATA& array() const override { return m_array; }
    const ARRAYVIEWDATA& viewData() const override { return m_view; }
    tables::CGridCtrl2* grid() const override { return m_grid.get(); }
    const ARRAYVIEWDATA& TakeGridSizes() override { return m_view; }
    bool TakeViewData(const ARRAYVIEWDATA&, bool) override { return true; }
    void StoreViewData() override { }
    QSize defaultFrameSize() const override { return {}; }
    void AutoSizeFrame(bool) override { }

private:
    mutable formula::ARRAYDATA m_array;
    ARRAYVIEWDATA m_view;
    // The grid has one fixed row and one fixed column besides the elements, so a 2 x 3 array needs
    // 3 x 4 cells. Keep it in step with the extents set in the constructor.
    std::unique_ptr<tables::CGridCtrl2> m_grid = std::make_unique<tables::CGridCtrl2>(3, 4, 1, 1);
};

// The program windows of a project without graphs, and their arrays.
struct Project {
    // The order of the members matters: `programs` is built from parts of `app`, and `arrays` from
    // both. Destruction runs the other way round, so the users go before what they use.
    CGraphApp app;
    ProgramWindows programs{{app.workspace(), app.formulas(), app.settings(), app.windows(), app.host(), nullptr, {}}};
    ArrayWindows arrays{{app.settings(), programs, app.project()}};
};

QString Marked()
{
    // The test language puts this mark in front of the texts it supplies, so a text without it did
    // not come through the table.
    return QString::fromUtf8(MarkedLanguage::kMark);
}

// The texts of `window` and of the menu its list opens on its first row.
template <class List> QStringList WithListMenu(QWidget& window, List& list)
{
    QStringList unmarked = UnmarkedTexts(window);
    bool opened = false;
    // The runner stands in for showing the menu, which would otherwise wait for a user. It reads
    // the entries and returns null, as if nothing had been chosen. It refers to locals of this
    // function, so the list must not open a menu after the return.
    list.setMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
        opened = true;
        // Separators carry no text to translate and would be reported wrongly.
        for (const QAction* action : menu.actions())
            if (!action->isSeparator() && !action->text().startsWith(Marked()))
                unmarked.append(action->text());
        return nullptr;
    });
    // visualItemRect gives viewport coordinates, so the event is sent to the viewport and not to
    // the list. The list must have a first row, because item(0) is null in an empty one.
    const QPoint at = list.visualItemRect(list.item(0)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list.viewport(), &event);
    // A menu that did not open would leave nothing to report and pass unnoticed. This entry makes
    // the test fail instead.
    if (!opened)
        unmarked.append(QStringLiteral("(the list's menu did not open)"));
    return unmarked;
}

// Each window opened afresh: the texts it shows that did not come by
// identifier.
struct Window {
    const char* name;
    // Called twice by the test, so each function builds its window and all it depends on from
    // nothing and keeps no state between calls.
    std::function<QStringList()> unmarked;
};

std::vector<formula::PARMDATA> TwoRows()
{
    return {{"a", 1.0, ""}, {"b", 2.0, "a*2"}};
}

const Window kWindows[] = {
    {"global parameters",
     [] {
         CParmDialog dialog(program::ParameterList(TwoRows(), false, false),
                            CParmDialog::Text(CParmDialog::GlobalCaption), CParmDialog::Ports{}, nullptr);
         return UnmarkedTexts(dialog);
     }},
    {"parameter name and value",
     [] {
         CNewParmDialog dialog(0, formula::PARMDATA{"a", 1.0, ""}, false, program::NameSpaces{}, "%-.14g", nullptr);
         return UnmarkedTexts(dialog);
     }},
    {"parameter value format",
     [] {
         CParmValueFormatDlg dialog("%-.8e", nullptr);
         return UnmarkedTexts(dialog);
     }},
    {"overwrite prompt",
     [] {
         COverwritePromptDlg dialog(3, "sub", nullptr);
         return UnmarkedTexts(dialog);
     }},
    {"subroutines",
     [] {
         // The dialog works through `actions`, which is therefore declared first and destroyed
         // last.
         OneSubroutine actions;
         SIZINGLAYOUT layout{};
         CSubroutineDialog dialog(actions, true, layout, nullptr);
         return WithListMenu(dialog, *dialog.list());
     }},
    {"subroutine name",
     [] {
         SIZINGLAYOUT layout{};
         CSubroutineNameDlg dialog("s", "x", 0, program::NameSpaces{}, layout, nullptr);
         return UnmarkedTexts(dialog);
     }},
    {"arrays",
     [] {
         Project project;
         program::ArrayOperations operations = project.arrays.operations();
         formula::ARRAYDATA record = operations.NewArrayRecord("A");
         record.dimensionCount = 1;
         record.extents[0] = 3;
         // Gives the list its first row, on which WithListMenu opens the menu.
         operations.Insert(0, record);
         SIZINGLAYOUT layout{};
         CArrayDialog dialog(project.arrays.operations(), {}, layout, nullptr);
         return WithListMenu(dialog, *dialog.list());
     }},
    {"array properties",
     [] {
         Project project;
         program::ArrayOperations operations = project.arrays.operations();
         CNewArrayDialog dialog(
             operations, 0, [](int32_t) { return std::string("%g"); }, nullptr);
         return UnmarkedTexts(dialog);
     }},
    {"array window's menu",
     [] {
         Project project;
         program::ArrayOperations operations = project.arrays.operations();
         formula::ARRAYDATA record = operations.NewArrayRecord("A");
         record.dimensionCount = 1;
         record.extents[0] = 3;
         operations.Insert(0, record);
         // Allocates the array before a window is opened on it. The second call, at the end, is a
         // toggle as well, so the two must stay paired.
         operations.ToggleAllocation(0);
         QStringList unmarked;
         {
             CArrayDoc document(project.arrays, 0);
             CArrayView view(document);
             view.resize(300, 200);
             // The press lands in the middle of the 300 x 200 view. As with the lists, a menu that
             // does not appear is reported as an unmarked text.
             const auto popups = RightPressMenus(view, QPoint(150, 100), false);
             if (popups.empty())
                 unmarked.append(QStringLiteral("(the window's menu did not open)"));
             for (const auto& popup : popups)
                 for (const std::string& text : popup)
                     if (!text.empty() && !QString::fromStdString(text).startsWith(Marked()))
                         unmarked.append(QString::fromStdString(text));
         }
         // The project keeps no array storage beyond its windows.
         operations.ToggleAllocation(0);
         return unmarked;
     }},
    {"array view options",
     [] {
         ArrayWindowStandIn window;
         CArrayViewOptDlg dialog(window, nullptr);
         return UnmarkedTexts(dialog);
     }},
    {"code editor options",
     [] {
         Project project;
         NewWindowRequest newSubroutine;
         newSubroutine.subroutine = -2;
         CProgramDoc document(project.programs, newSubroutine);
         CTextEditorOptionsDlg dialog(document, nullptr);
         return UnmarkedTexts(dialog);
     }},
    {"DLL function definition",
     [] {
         CDllFuncSpecDialog dialog({}, true, program::NameSpaces{}, 0, nullptr);
         return UnmarkedTexts(dialog);
     }},
    {"DLL functions",
     [] {
         DllFunctions table;
         // The declaration alone gives the list the row its menu needs.
         table.Append("/nowhere/f.so", "f", "f", 1, false);
         CSelectDllFuncDialog dialog(table, program::NameSpaces{}, {}, true, nullptr);
         return WithListMenu(dialog, *dialog.list());
     }},
};

TEST(ProgramDialogTexts, EveryWindowTakesItsTextsByIdentifier)
{
    testApplication();
    // Opening each window once registers its texts with the built-in table.
    for (const Window& window : kWindows)
        window.unmarked();
    // Made after the first round, whose results are dropped, and in force until the test ends, so
    // the second opening of each window takes place under the marked language.
    MarkedLanguage marked;
    for (const Window& window : kWindows)
        EXPECT_EQ(window.unmarked().join(QStringLiteral(" | ")).toStdString(), "") << window.name;
}

} // namespace
