#pragma once
// The program windows' owner: the document template of the program editor,
// opening a formula's or a subroutine's window (or bringing its open one
// forward), the documents with their frames and views, the programming
// tools window they are served by, the editor texts with their undo history
// that outlive the windows, and Compile and "Apply code changes" over every
// program changed in a window. A document tells it what changed through
// ProgramDocHost; it shows that in the document's windows and the tools.
#include "core/CurveUpdateTargets.h"
#include "program/DllTable.h"
#include "program/SubroutineStore.h"
#include "program/ui/ProgramDocHost.h"
#include "program/ui/ProgramWindowParts.h"

#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CFormulaToolsDlg;
class CGraphView;
class CProgramDoc;
class CProgramFrame;
class CProgramView;
class CurveUpdates;
class ProgramTextState;

namespace frame {
class CCmdTarget;
class CDocTemplate;
class CDocument;
class CMainFrame;
} // namespace frame

class ProgramWindows : public ProgramDocuments, public ProgramDocHost {
public:
    explicit ProgramWindows(ProgramWindowParts parts);
    ~ProgramWindows() override;

    void SetMainFrame(frame::CMainFrame* mainFrame) { m_mainFrame = mainFrame; }
    // The programming tools window (null while there is none), and the
    // window when it is shown serving `document`, else null.
    void SetFormulaTools(CFormulaToolsDlg* tools);
    CFormulaToolsDlg* formulaTools() const;
    CFormulaToolsDlg* toolsServing(const CProgramDoc* document) const;
    // How the tools window is shown for a program window (its owner's
    // ShowFor), and showing it: returns the window serving `document`.
    void SetShowTools(std::function<void(CProgramDoc&)> show) { m_showTools = std::move(show); }
    CFormulaToolsDlg* ShowToolsFor(CProgramDoc& document);
    frame::CMainFrame* mainFrame() const override { return m_mainFrame; }
    // How the windows reach the curve updates (null while there are none).
    void SetCurveUpdates(std::function<CurveUpdates*()> updates) { m_updates = std::move(updates); }
    CurveUpdates* curveUpdates() const override { return m_updates ? m_updates() : nullptr; }
    // How the refresh after a recompilation repaints the array windows (the
    // programs may have written their arrays).
    void SetArrayWindowsRepaint(std::function<void()> repaint) { m_repaintArrayWindows = std::move(repaint); }
    // The open formula windows of `graph` set their titles again: the graph
    // shows its number and the formula's in them, or no longer does.
    void RetitleFormulaWindows(const CGraphView* graph) const override;
    const ProgramWindowParts& parts() const override { return m_parts; }

    // The program editor's document template.
    std::unique_ptr<frame::CDocTemplate> MakeTemplate(int resourceId);
    // The commands "User DLL functions..." and "Apply code changes" (of the
    // windows that are no program window) on `target`.
    void Register(frame::CCmdTarget& target);
    // The graph's "Create a formula...": the window of its selected formula,
    // else of a new one.
    void OpenFormulaWindow(CGraphView& graph);

    // How the windows reach the application's ActivateMdiChild (subroutine,
    // graph window number), which finds, restores and makes every program
    // window.
    using ActivateMdiChild = std::function<frame::CDocument*(int subroutine, int graph)>;
    void SetActivateMdiChild(ActivateMdiChild activate) { m_activateMdiChild = std::move(activate); }
    // ActivateMdiChild for subroutine `subroutine` (-2: a new one appended,
    // -3-k: a new one inserted before k), or for `graph`'s current curve
    // (-1: a new formula when that is none). Returns the document, null when
    // none opens.
    CProgramDoc* OpenProgramWindow(int subroutine, CGraphView* graph);

    // Which user libraries may load (those outside the program's folder
    // need the user's approval).
    void SetLibraryPermission(program::LibraryPermission permission) { m_libraryPermission = std::move(permission); }
    // Command 32812 "User DLL functions...": the dialog of the project's
    // table; from a program window `document` its "OK, insert reference"
    // inserts a call of the chosen function.
    void OnUserDllFunctions(CProgramDoc* document) override;

    // The open program documents, in opening order.
    std::vector<CProgramDoc*> documents() const override;
    CProgramDoc* subroutineDocument(int s) const;
    CProgramDoc* formulaDocument(const CGraphView* graph, int formula) const;
    // The frame and the view of a document's window; null while it has none
    // (and while its frame is being destroyed).
    CProgramFrame* frameOf(const CProgramDoc& document) const;
    CProgramView* viewOf(const CProgramDoc& document) const;
    // The index of `graph` among the graph windows, -1 when it is none.
    int graphIndex(const CGraphView* graph) const override;
    CGraphView* graphAt(int index) const override;

    // Command 1387 "Apply code changes": every changed program is compiled
    // and stored and its dependent curves computed. Command 1217 "Compile":
    // the same with the dependent curves left waiting. With `ask` (a window
    // closing with Yes) the user chooses whether the dependent curves are
    // computed or wait. Returns false when a calculation was refused.
    bool ApplyCodeChanges(bool compileOnly, bool ask = false) override;
    bool anyDocumentChanged() const;
    // The project goes: every program window closes and drops what it holds
    // unapplied, without a question of its own (the project's came first).
    void CloseAllWithoutSaving();
    // Some formula of some graph waits for "Update formula curves".
    bool anyCurveWaiting() const override;
    // The tools serving a formula show its argument group as they would when
    // opened afresh: the sets offered (another formula's, the model's) or a
    // linked set's values changed. A range typed and not yet applied stays.
    void RefreshFormulaTools();

    // The kept editor text of a program; made on first use.
    std::shared_ptr<ProgramTextState> subroutineText(int s) override;
    std::shared_ptr<ProgramTextState> formulaText(CGraphView& graph, int formula) override;
    // Formula `formula` of `graph` is about to be deleted: its editor goes
    // unsaved, and the editors and kept texts of later formulas move down
    // with their formulas.
    void FormulaDeleting(CGraphView& graph, int formula);
    // `graph` is going: the editors of its formulas close unsaved, every one
    // of them closing before the first goes (closing one activates another).
    void GraphClosing(const CGraphView& graph);
    // The subroutine store over the project's programs and the windows' copies.
    program::SubroutineStore subroutineStore() override;

    // ProgramDocuments: the curve updates' questions.
    formula::EQDATA* formulaDocumentRecord(int graph, int formula) override;
    bool formulaDocumentHoldsEdits(int graph, int formula, bool activeCounts) const override;
    bool subroutineDocumentChanged(int s) const override;
    void compileSubroutineDocument(int s) override;
    bool closeSubroutineDocument(int s) override;
    void RefreshProgramDocuments() override;

    // ProgramDocHost: a document's window and editor, and what changed in
    // it shown in its windows and the tools serving it
    // (ProgramWindowsDocuments.cpp).
    QWidget* windowOf(const CProgramDoc& document) const override;
    void ActivateWindow(CProgramDoc& document) override;
    void CloseWindow(CProgramDoc& document) override;
    int caretColumn(const CProgramDoc& document) const override;
    void InsertAtCaret(CProgramDoc& document, const std::string& text, int caretColumn) override;
    void FocusEditor(CProgramDoc& document) override;
    void TitleChanged(CProgramDoc& document) override;
    void StatusChanged(CProgramDoc& document) override;
    void ErrorLinesChanged(CProgramDoc& document) override;
    void EditorFontChanged(CProgramDoc& document) override;
    void ArgumentSourceChanged(CProgramDoc& document) override;
    void XDatasetsChanged(CProgramDoc& document) override;
    QWidget* ShowToolsForRefusal(CProgramDoc& document) override;
    void FocusArgumentFieldAtFault(CProgramDoc& document, uint32_t refusal, tools::ArgumentSource source) override;
    EmptyRangeFields emptyRangeFields(const CProgramDoc& document) const override;
    void DocumentGoing(CProgramDoc& document) override;

private:
    // The tools serving a formula show the range it has now: the graph's X
    // axis after a zoom, a rescale, a new time window or the axis sheet; the
    // linked set's values after a run stored more times.
    void FollowArgumentRangesInTools();

    ProgramWindowParts m_parts;
    frame::CMainFrame* m_mainFrame = nullptr;
    QPointer<CFormulaToolsDlg> m_tools;
    std::function<CurveUpdates*()> m_updates;
    std::function<void()> m_repaintArrayWindows;
    std::function<void(CProgramDoc&)> m_showTools;
    program::LibraryPermission m_libraryPermission;
    ActivateMdiChild m_activateMdiChild;
    std::vector<CProgramDoc*> m_documents;
    struct FormulaKey {
        QPointer<CGraphView> graph;
        int formula = 0;
    };
    std::vector<std::pair<FormulaKey, std::shared_ptr<ProgramTextState>>> m_formulaTexts;
};
