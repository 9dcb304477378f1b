// The menu paths that the user documentation names in bold ("**File > Save
// project as...**") are entries of the program's menus: a renamed or moved
// command makes the documentation fail here.
#include "app/testing/ProgramWindowTest.h"

#include "core/ModelHost.h"
#include "frame/CommandIds.h"
#include "graph/ui/GraphCurveClipboard.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

#include <fstream>
#include <set>
#include <sstream>

namespace {

// "&Export model data...\tCtrl+E" as the documentation writes it.
std::string Shown(const QString& menuText)
{
    QString text = menuText.section(QLatin1Char('\t'), 0, 0);
    text.remove(QLatin1Char('&'));
    return text.toStdString();
}

// Every "Popup > Entry" of the menu bar as it shows now, each popup
// rewritten for the active window as it is when it opens.
void AddMenuPaths(QMenuBar& bar, std::set<std::string>& paths)
{
    for (QAction* item : bar.actions()) {
        QMenu* popup = item->menu();
        if (!popup)
            continue;
        emit popup->aboutToShow();
        for (QAction* entry : popup->actions()) {
            if (!entry->isSeparator())
                paths.insert(Shown(popup->title()) + " > " + Shown(entry->text()));
        }
    }
}

// The bold texts with " > " in a Markdown file, their line breaks read as blanks.
std::vector<std::string> DocumentedMenuPaths(const std::string& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> paths;
    static const QRegularExpression bold(QStringLiteral("\\*\\*([^*]+)\\*\\*"));
    for (auto match = bold.globalMatch(QString::fromStdString(text.str())); match.hasNext();) {
        const QString inside = match.next().captured(1).simplified();
        if (inside.contains(QStringLiteral(" > ")))
            paths.push_back(inside.toStdString());
    }
    return paths;
}

class ManualMenuPathsTest : public ProgramWindowTest { };

TEST_F(ManualMenuPathsTest, EveryMenuPathInTheUserDocumentationIsInTheProgramsMenus)
{
    // Stored model data, plot data on the clipboard and a free curve's X
    // dataset bring their entries.
    ASSERT_NO_FATAL_FAILURE(RunBundledModel(app->host(), 1e-6));
    QGuiApplication::clipboard()->setText(QStringLiteral("Curvidor plot data\r\nt\tU\r\n0 1\r\n1 2\r\n"));
    ScriptedMessageBoxes quiet(platform::answer::No);
    graph->curveClipboard().PasteFromClipboard(false, false);

    std::set<std::string> paths;
    AddMenuPaths(*frame->menuBar(), paths); // a graph of time functions
    ASSERT_TRUE(frame->ExecuteCommand(cmd::OpenTableWindow));
    AddMenuPaths(*frame->menuBar(), paths); // its data table
    frame->mdiArea().setActiveSubWindow(frame->mdiArea().subWindowList().first());
    ASSERT_TRUE(frame->ExecuteCommand(32810)); // a formula's program window
    ASSERT_NE(active(), nullptr);
    AddMenuPaths(*frame->menuBar(), paths);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::OpenInformationWindow));
    AddMenuPaths(*frame->menuBar(), paths);

    for (const char* file : {CURVIDOR_README, CURVIDOR_FORMULA_REFERENCE}) {
        const std::vector<std::string> documented = DocumentedMenuPaths(file);
        EXPECT_FALSE(documented.empty()) << file;
        for (const std::string& path : documented)
            EXPECT_TRUE(paths.count(path)) << "\"" << path << "\" of " << file << " is in no menu";
    }
}

} // namespace
