// The application's own questions and file dialogs, and the windows over a
// graph of the running program, take their texts by identifier, so that a
// language table replaces them.
#include "app/DocumentTemplates.h"
#include "app/LibraryApprovalDialog.h"
#include "app/ModelCommands.h"
#include "app/ParameterEditorCommands.h"
#include "app/testing/StartedProgram.h"
#include "core/AppSettings.h"
#include "core/FormulaData.h"
#include "core/ModelHost.h"
#include "core/WindowState.h"
#include "core/testing/TemporaryFolder.h"
#include "frame/CommandIds.h"
#include "frame/testing/MarkedLanguage.h"
#include "frame/testing/TestApplication.h"
#include "frame/ui/DocView.h"
#include "frame/ui/InformationWindow.h"
#include "frame/ui/PlaceholderView.h"
#include "graph/testing/RightPressMenu.h"
#include "graph/ui/GraphCurveClipboard.h"
#include "graph/ui/GraphView.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tables/ui/DataTableWindow.h"
#include "tables/ui/LinkDialog.h"
#include "tables/ui/XSetDialog.h"
#include "tables/ui/XSetProperties.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QLabel>
#include <QGuiApplication>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

bool Marked(const std::string& text)
{
    return text.rfind(MarkedLanguage::kMark, 0) == 0;
}

TEST(AppTextsByIdentifier, FileDialogsAndTheLibraryQuestionTakeTheirTextsByIdentifier)
{
    testApplication();
    UserArrays arrays;
    ModelHost host(arrays);
    CModelCommands models(host, arrays);
    TemporaryFolder folder;
    const std::string library = folder.path() + "libOutside.so";
    std::ofstream(library) << "code";
    // Each text as the program shows it: the file dialogs' captions and
    // filters, and the question about a library outside the program folder
    // (answered No, so nothing is approved).
    const std::function<std::vector<std::string>()> shown[] = {
        [] {
            const FileChoice choice = EditorFileChoice("", false, "/opt/curvidor");
            return std::vector<std::string>{choice.title, choice.filter};
        },
        [] { return std::vector<std::string>{EditorFileChoice("/opt/x/Editor", true, "/opt/curvidor").title}; },
        [&models] {
            const FileChoice choice = models.CurrentModelFileChoice();
            return std::vector<std::string>{choice.title, choice.filter};
        },
        [&library] {
            ScriptedMessageBoxes boxes(platform::answer::No);
            ApproveLibraries({library}, nullptr);
            return boxes.shown.empty() ? std::vector<std::string>{} : std::vector<std::string>{boxes.shown[0].text};
        },
    };
    // The built-in texts register as the program first shows them.
    for (const auto& show : shown)
        show();
    MarkedLanguage marked;
    for (size_t i = 0; i < std::size(shown); ++i) {
        const std::vector<std::string> texts = shown[i]();
        ASSERT_FALSE(texts.empty()) << i;
        for (const std::string& text : texts)
            EXPECT_TRUE(Marked(text)) << i << ": " << text;
    }
}

TEST(AppTextsByIdentifier, AnUntitledGraphTakesTheBaseOfItsTitleByIdentifier)
{
    testApplication();
    RegisterDocumentTemplateTexts();
    MarkedLanguage marked;
    WindowState windows;
    AppSettings settings;
    frame::CInformationWindow information(windows, settings);
    frame::CDocManager documents;
    const auto placeholder = [](int id, frame::ChildKind kind) {
        return std::make_unique<frame::CDocTemplate>(
            id, kind, "", [] { return std::make_unique<frame::CPlaceholderDoc>(); },
            [kind](frame::CDocument& document) -> frame::CView* {
                return new frame::CPlaceholderView(document, kind);
            });
    };
    AddCurvidorDocumentTemplates(documents, GraphWindowMakers{}, information,
                                 placeholder(kDataTableTemplateId, frame::ChildKind::DataTable),
                                 placeholder(kProgramTemplateId, frame::ChildKind::ProgramEditor),
                                 placeholder(kArrayTemplateId, frame::ChildKind::Array));
    EXPECT_TRUE(Marked(documents.FindTemplate(kGraphTemplateId)->GetDocumentName()));
}

// The running program with one free curve pasted onto an X dataset of its
// graph of time functions.
class WindowsOverAGraphTest : public StartedProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartedProgramTest::SetUp());
        graph = dynamic_cast<CGraphView*>(frame->graphs().views().front());
        ASSERT_NE(graph, nullptr);
        graph->curveSet().SetHideNewCurvesLimit(10);
        QGuiApplication::clipboard()->setText(QStringLiteral("Curvidor plot data\r\nt\tv\r\n0\t1\r\n1\t2\r\n"));
        graph->curveClipboard().PasteFromClipboard(false, false);
        ASSERT_EQ(graph->curves().freeCurveCount(), 1);
    }

    QStringList LinkDialogTexts(XDatasetLinkRequest::Form form)
    {
        XDatasetLinkRequest request;
        request.form = form;
        CLinkDialog dialog(*graph, app->settings(), request);
        return UnmarkedTexts(dialog);
    }

    // The properties of the pasted X dataset, without its identifier
    // ("X1"), which formulas use whatever the language.
    QStringList XSetPropertiesTexts()
    {
        SIZINGLAYOUT layout{};
        CXSetDialog sets(frame->graphs(), app->settings(), layout, nullptr);
        if (sets.table().rowCount() != 1)
            return {QStringLiteral("(not one X dataset)")};
        CXSetProperties properties(&sets, sets, *graph, 0);
        QStringList unmarked = UnmarkedTexts(properties);
        unmarked.removeOne(properties.findChild<QLabel*>(QStringLiteral("1351"))->text());
        return unmarked;
    }

    // The graph's data table opened afresh, its window and the menu a right
    // press in it opens (with the entries of the plot data on the
    // clipboard); the table is closed again.
    QStringList DataTableTexts()
    {
        graph->OnCmdMsg(cmd::OpenTableWindow);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        auto* table = dynamic_cast<tables::CWksView*>(graph->tableLink().table());
        if (!table)
            return {QStringLiteral("(no table)")};
        auto* window = qobject_cast<QMdiSubWindow*>(table->parentWidget());
        // The system menu of a child window is Qt's, in Qt's own language.
        window->setSystemMenu(nullptr);
        QStringList unmarked = UnmarkedTexts(*window);
        const auto popups = RightPressMenus(*table, table->rect().center(), false);
        if (popups.empty())
            unmarked.append(QStringLiteral("(the table's menu did not open)"));
        for (const auto& popup : popups)
            for (const std::string& text : popup)
                if (!text.empty() && !Marked(text))
                    unmarked.append(QString::fromStdString(text));
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return unmarked;
    }

    CGraphView* graph = nullptr;
    // No message box waits for an answer.
    ScriptedMessageBoxes boxes;
};

TEST_F(WindowsOverAGraphTest, EveryWindowTakesItsTextsByIdentifier)
{
    using Form = XDatasetLinkRequest::Form;
    struct Window {
        const char* name;
        std::function<QStringList()> unmarked;
    };
    const Window windows[] = {
        {"linked import", [this] { return LinkDialogTexts(Form::Import); }},
        {"linked paste", [this] { return LinkDialogTexts(Form::Paste); }},
        {"linked free curves", [this] { return LinkDialogTexts(Form::CreateAndLink); }},
        {"free curves", [this] { return LinkDialogTexts(Form::Create); }},
        {"X datasets of the graph",
         [this] {
             SIZINGLAYOUT layout{};
             CXSetDialog sets(frame->graphs(), app->settings(), layout, nullptr);
             return UnmarkedTexts(sets);
         }},
        {"X dataset properties", [this] { return XSetPropertiesTexts(); }},
        {"data table", [this] { return DataTableTexts(); }},
    };
    // Opening each window once registers its texts with the built-in table.
    for (const Window& window : windows)
        window.unmarked();
    MarkedLanguage marked;
    for (const Window& window : windows)
        EXPECT_EQ(window.unmarked().join(QStringLiteral(" | ")).toStdString(), "") << window.name;
}

} // namespace
