// Program editor and array windows are brought to the front when open and
// made through their templates otherwise; the time bar stays on the current
// graph while another kind of window is active.
#include "app/CommandLine.h"
#include "app/CurvidorProgram.h"
#include "app/DocumentTemplates.h"
#include "app/WindowActivation.h"
#include "core/GraphApp.h"
#include "core/ViewRecords.h"
#include "core/WindowState.h"
#include "frame/CommandIds.h"
#include "frame/DocumentSubject.h"
#include "frame/ui/DocView.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/ScaleBar.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/ui/GraphView.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// A program or array document as the real ones will be: it shows what the
// new-window request named while it was made.
class SubjectDocument : public frame::CDocument, public frame::DocumentSubject {
public:
    // Both values are taken when the document is made, so a test can change the selection or the
    // request afterwards without altering what an open window reports.
    SubjectDocument(const NewWindowRequest& request, int selectedFormula)
        : m_request(request)
        , m_selectedFormula(selectedFormula)
    {
    }
    int shownSubroutine() const override { return m_request.subroutine; }
    int shownGraph() const override { return m_request.graph; }
    // A formula named in the request wins over the selection: a record with formula 4 shows 4,
    // while a request with -1 made under selection 1 shows 1. Zero counts as a named formula.
    int shownFormula() const override { return m_request.formula >= 0 ? m_request.formula : m_selectedFormula; }
    int shownArray() const override { return m_request.array; }
    const NewWindowRequest& request() const { return m_request; }

private:
    // A copy, since the shared request in WindowState is cleared once the window is made and the
    // tests read this one later.
    NewWindowRequest m_request;
    int m_selectedFormula;
};

class WindowActivationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both kinds use the same document class. The factory lambda reads the request and the
        // selection each time a document is made, not here during set-up.
        for (auto [id, kind] : {std::pair{kProgramTemplateId, frame::ChildKind::ProgramEditor},
                                std::pair{kArrayTemplateId, frame::ChildKind::Array}}) {
            documents.AddDocTemplate(std::make_unique<frame::CDocTemplate>(
                id, kind, "Window",
                [this] { return std::make_unique<SubjectDocument>(windows.newWindowRequest(), selectedFormula); },
                [](frame::CDocument& document) { return new frame::CView(document); }));
        }
        mainFrame = std::make_unique<frame::CMainFrame>(documents, nullptr, frame::MainFrameHooks{});
        ASSERT_TRUE(mainFrame->Create());
        mainFrame->resize(800, 600);
        mainFrame->show();
        // Graph 0 is the one graph with a selection; other indices give -1. The lambda reads the
        // member on every call, so a test can change selectedFormula between activations.
        activation = std::make_unique<CWindowActivation>(
            *mainFrame, windows, [this](int graph) { return graph == 0 ? selectedFormula : -1; });
    }
    void TearDown() override
    {
        // The activation object was given a reference to the frame, so it goes first; the frame in
        // turn goes before the document manager and window state it was built with.
        activation.reset();
        mainFrame.reset();
    }

    size_t count(int templateId) const { return documents.FindTemplate(templateId)->GetDocuments().size(); }
    // The document must have a view, as front() on an empty list is undefined. The view's parent
    // is the MDI child window, which carries the minimized and active state.
    QMdiSubWindow* windowOf(frame::CDocument* document) const
    {
        return qobject_cast<QMdiSubWindow*>(document->GetViews().front()->parentWidget());
    }
    // The unchecked cast holds because both registered templates create SubjectDocument.
    const NewWindowRequest& requestOf(frame::CDocument* document) const
    {
        return static_cast<SubjectDocument*>(document)->request();
    }

    WindowState windows;
    frame::CDocManager documents;
    std::unique_ptr<frame::CMainFrame> mainFrame;
    std::unique_ptr<CWindowActivation> activation;
    int selectedFormula = -1;
};

TEST_F(WindowActivationTest, AnOpenSubroutineWindowIsBroughtToTheFrontNotMadeTwice)
{
    frame::CDocument* first = activation->ActivateMdiChild(3, -1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(requestOf(first).subroutine, 3);
    EXPECT_EQ(requestOf(first).formula, -1);
    // Takes the front from the first window, so that finding subroutine 3 again has to change the
    // active window.
    frame::CDocument* other = activation->ActivateMdiChild(4, -1);
    ASSERT_NE(other, first);
    // Minimized as well, so the next call must restore the window and not just activate it.
    windowOf(first)->showMinimized();

    EXPECT_EQ(activation->ActivateMdiChild(3, -1), first);
    EXPECT_EQ(count(kProgramTemplateId), 2u);
    EXPECT_FALSE(windowOf(first)->isMinimized());
    EXPECT_EQ(mainFrame->mdiArea().activeSubWindow(), windowOf(first));
}

TEST_F(WindowActivationTest, ANewSubroutineAlwaysGetsAWindowOfItsOwn)
{
    // The first document reports -2 as its subroutine, so a plain search by number would find it;
    // the count of 2 shows that -2 is not matched against open windows.
    activation->ActivateMdiChild(-2, -1);
    activation->ActivateMdiChild(-2, -1);
    EXPECT_EQ(count(kProgramTemplateId), 2u);
}

TEST_F(WindowActivationTest, AFormulaWindowIsFoundByItsGraphsSelectedFormula)
{
    selectedFormula = 1;
    frame::CDocument* formulaWindow = activation->ActivateMdiChild(-1, 0);
    ASSERT_NE(formulaWindow, nullptr);
    EXPECT_EQ(requestOf(formulaWindow).graph, 0);
    EXPECT_EQ(requestOf(formulaWindow).formula, -1) << "the document takes the selection itself";
    // Puts another window in front, so the formula window below is found by its subject and not
    // because it is still active.
    activation->ActivateMdiChild(3, -1);

    EXPECT_EQ(activation->ActivateMdiChild(-1, 0), formulaWindow);
    // The open document keeps reporting formula 1, so graph 0 with selection 2 matches no window.
    // The three are formula 1, subroutine 3 and formula 2.
    selectedFormula = 2;
    EXPECT_NE(activation->ActivateMdiChild(-1, 0), formulaWindow) << "another formula, another window";
    EXPECT_EQ(count(kProgramTemplateId), 3u);
}

// While a project loads, each program window is made from its saved record,
// even when a window of the same subroutine is open.
TEST_F(WindowActivationTest, AWindowOfALoadedProjectIsMadeFromItsSavedRecord)
{
    PRGVIEWDATA formulaRecord;
    formulaRecord.subroutine = -1;
    formulaRecord.graph = 2;
    formulaRecord.formula = 4;
    // Graph and formula are set to 9 to show that they are dropped for a subroutine record: the
    // request below carries -1 for both.
    PRGVIEWDATA subroutineRecord;
    subroutineRecord.subroutine = 5;
    subroutineRecord.graph = 9;
    subroutineRecord.formula = 9;

    frame::CDocument* formulaWindow = activation->RestoreProgramWindow(formulaRecord);
    ASSERT_NE(formulaWindow, nullptr);
    const NewWindowRequest& formula = requestOf(formulaWindow);
    // Compares addresses: the request points at the caller's record, which must therefore outlive
    // any use of that pointer.
    EXPECT_EQ(formula.record, &formulaRecord);
    EXPECT_EQ(formula.subroutine, -1);
    EXPECT_EQ(formula.graph, 2);
    EXPECT_EQ(formula.formula, 4);
    EXPECT_EQ(windows.newWindowRequest().record, nullptr) << "the request is cleared once the window is made";
    EXPECT_EQ(windows.newWindowRequest().graph, -1);

    // Opens subroutine 5 first, so that restoring its record could reuse a window. The count of 3
    // is the formula window, this one and the restored one.
    activation->ActivateMdiChild(5, -1);
    frame::CDocument* subroutineWindow = activation->RestoreProgramWindow(subroutineRecord);
    ASSERT_NE(subroutineWindow, nullptr);
    EXPECT_EQ(requestOf(subroutineWindow).subroutine, 5);
    EXPECT_EQ(requestOf(subroutineWindow).graph, -1);
    EXPECT_EQ(requestOf(subroutineWindow).formula, -1);
    EXPECT_EQ(count(kProgramTemplateId), 3u);

    // A record that names a new subroutine makes nothing.
    subroutineRecord.subroutine = -2;
    EXPECT_EQ(activation->RestoreProgramWindow(subroutineRecord), nullptr);
    EXPECT_EQ(count(kProgramTemplateId), 3u);
}

TEST_F(WindowActivationTest, AnArrayWindowIsBroughtToTheFrontNotMadeTwice)
{
    frame::CDocument* first = activation->ActivateArrayWindow(2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(requestOf(first).array, 2);
    activation->ActivateArrayWindow(3);
    windowOf(first)->showMinimized();

    EXPECT_EQ(activation->ActivateArrayWindow(2), first);
    EXPECT_EQ(count(kArrayTemplateId), 2u);
    EXPECT_FALSE(windowOf(first)->isMinimized());
    EXPECT_EQ(mainFrame->mdiArea().activeSubWindow(), windowOf(first));
}

// In the program: the information window becomes active, and the time bar
// shows the current graph's state anew, unless the curve updates hold it.
TEST(WindowActivationInProgram, TheTimeBarFollowsTheCurrentGraphWhileAnotherWindowIsActive)
{
    ScriptedMessageBoxes quiet{platform::answer::Yes};
    CGraphApp app;
    CCurvidorProgram program(app);
    ASSERT_TRUE(program.InitInstance("/opt/curvidor/Curvidor", CCommandLineInfo{}));
    frame::CMainFrame& frame = *program.mainFrame();
    auto& view = *dynamic_cast<CGraphView*>(frame.GraphView(0));
    const QString before = frame.scaleBar().currentEdit().text();

    // Shifts the time in the graph's state directly, so the bar's text can differ from before only
    // if opening the information window refreshes it.
    GraphState(view).m_currentTime += 5;
    ASSERT_TRUE(frame.ExecuteCommand(cmd::OpenInformationWindow));
    ASSERT_EQ(frame.activeKind(), frame::ChildKind::Information);
    const QString shown = frame.scaleBar().currentEdit().text();
    EXPECT_NE(shown, before);

    // With synchronisation off, the second shift of 5 must not reach the bar, which keeps the text
    // from the first. The graph still counts as the active one, with index 0.
    app.windows().setSliderSyncEnabled(false);
    GraphState(view).m_currentTime += 5;
    program.windowActivation()->ActivateCurrentGraphView();
    EXPECT_EQ(frame.scaleBar().currentEdit().text(), shown);
    EXPECT_EQ(frame.graphs().activeGraph(), 0);
}

} // namespace
