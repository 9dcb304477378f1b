/*
 * Keeps the list of open program documents and the editor texts of formulas, and runs the commands
 * that span them. Documents enter the list as the template makes them, and lookups go by
 * subroutine index or by graph and formula number, passing over documents whose program is gone.
 * Applying code changes brings subroutines up to date first, then the formula documents that hold
 * changes, then the shown error states and tools. The graphs are reached through the main frame,
 * so without one there are none to find.
 */
#include "program/ui/ProgramWindows.h"

#include "core/AppSettings.h"
#include "core/CurveUpdates.h"
#include "core/FormulaWorkspace.h"
#include "core/WindowState.h"
#include "frame/CommandIds.h"
#include "frame/ui/MainFrame.h"
#include "graph/FormulaTools.h"
#include "graph/ui/FormulaToolsDlg.h"
#include "graph/ui/GraphView.h"
#include "program/SubroutineStore.h"
#include "program/WorkspaceNames.h"
#include "program/ui/DllFunctionsDialog.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramFrame.h"
#include "program/ui/ProgramTextState.h"
#include "program/ui/ProgramView.h"

#include <QMdiArea>

#include <algorithm>

ProgramWindows::ProgramWindows(ProgramWindowParts parts)
    : m_parts(parts)
{
}

ProgramWindows::~ProgramWindows() = default;

std::unique_ptr<frame::CDocTemplate> ProgramWindows::MakeTemplate(int resourceId)
{
    auto docTemplate = std::make_unique<frame::CDocTemplate>(
        resourceId, frame::ChildKind::ProgramEditor, "Program",
        [this]() -> std::unique_ptr<frame::CDocument> {
            auto document = std::make_unique<CProgramDoc>(*this, m_parts.windows.newWindowRequest());
            // The list holds plain pointers; ownership passes to the caller with the returned
            // document. New documents go at the end, which keeps the list in the order they were
            // made.
            m_documents.push_back(document.get());
            return document;
        },
        [](frame::CDocument& document) -> frame::CView* {
            return new CProgramView(static_cast<CProgramDoc&>(document));
        },
        [](frame::CView* view) -> frame::CMDIChildWnd* {
            auto* programView = static_cast<CProgramView*>(view);
            return new CProgramFrame(programView, programView->document());
        });
    return docTemplate;
}

void ProgramWindows::Register(frame::CCmdTarget& target)
{
    target.OnCommand(cmd::UserDllFunctions, [this] { OnUserDllFunctions(nullptr); });
    // Offered by the other windows' Programming popups while code changes wait.
    target.OnCommand(cmd::ApplyCodeChanges, [this] { ApplyCodeChanges(false); });
}

void ProgramWindows::OnUserDllFunctions(CProgramDoc* document)
{
    CSelectDllFuncDialog dialog(
        m_parts.workspace.dllFunctions(),
        program::WorkspaceNames(m_parts.workspace, document ? document->storedRecord() : nullptr),
        [this] {
            if (CurveUpdates* updates = curveUpdates())
                updates->RecompileAllPrograms();
        },
        document != nullptr, m_mainFrame, m_libraryPermission);
    dialog.exec();
    const int result = dialog.resultCode();
    // Bit 0 of the result asks for an insertion and the quotient by 4 is what is passed on: 13 is
    // odd and passes 3. A negative result, or a call without a document, inserts nothing.
    if (document && result >= 0 && (result & 1))
        document->InsertDllReference(result / 4);
}

void ProgramWindows::OpenFormulaWindow(CGraphView& graph)
{
    OpenProgramWindow(-1, &graph);
}

void ProgramWindows::SetFormulaTools(CFormulaToolsDlg* tools)
{
    m_tools = tools;
}

CFormulaToolsDlg* ProgramWindows::formulaTools() const
{
    return m_tools.data();
}

CFormulaToolsDlg* ProgramWindows::toolsServing(const CProgramDoc* document) const
{
    if (!m_tools || !m_tools->isVisible() || !document)
        return nullptr;
    // The cast gives the address of the document's target part, the form in which the tools name
    // what they serve.
    return m_tools->target() == static_cast<const FormulaToolsTarget*>(document) ? m_tools.data() : nullptr;
}

CFormulaToolsDlg* ProgramWindows::ShowToolsFor(CProgramDoc& document)
{
    // The callback is asked just when the tools do not already serve the document. The second look
    // reports what came of it, so the answer is null when the tools are still hidden or serve
    // another.
    if (!toolsServing(&document) && m_showTools)
        m_showTools(document);
    return toolsServing(&document);
}

int ProgramWindows::graphIndex(const CGraphView* graph) const
{
    if (!m_mainFrame || !graph)
        return -1;
    for (int g = 0; g < m_mainFrame->graphs().graphCount(); ++g)
        if (m_mainFrame->GraphView(g) == graph)
            return g;
    return -1;
}

CGraphView* ProgramWindows::graphAt(int index) const
{
    // An index past the last graph gives null, which the loops over graphs use as their end.
    if (!m_mainFrame || index < 0 || index >= m_mainFrame->graphs().graphCount())
        return nullptr;
    return dynamic_cast<CGraphView*>(m_mainFrame->GraphView(index));
}

std::vector<CProgramDoc*> ProgramWindows::documents() const
{
    return m_documents;
}

CProgramDoc* ProgramWindows::subroutineDocument(int s) const
{
    // A document that has let go of its program may still carry its old number, so it must not
    // match a program that holds the number now.
    for (CProgramDoc* document : m_documents)
        if (!document->isFormula() && !document->programGone() && document->m_subroutineIndex == s)
            return document;
    return nullptr;
}

CProgramDoc* ProgramWindows::formulaDocument(const CGraphView* graph, int formula) const
{
    for (CProgramDoc* document : m_documents)
        if (document->isFormula() && !document->programGone() && document->graph() == graph &&
            document->m_formulaIndex == formula)
            return document;
    return nullptr;
}

CProgramDoc* ProgramWindows::OpenProgramWindow(int subroutine, CGraphView* graph)
{
    if (!m_activateMdiChild)
        return nullptr;
    // Both arguments use -1 for none: a null graph becomes -1, and OpenFormulaWindow passes -1 as
    // the subroutine.
    return dynamic_cast<CProgramDoc*>(m_activateMdiChild(subroutine, graphIndex(graph)));
}

program::SubroutineStore ProgramWindows::subroutineStore()
{
    return program::SubroutineStore(m_parts.workspace.subroutines(),
                                    [this](const std::function<void(formula::OPDATA&)>& visit) {
                                        for (int g = 0;; ++g) {
                                            CGraphView* graph = graphAt(g);
                                            if (!graph)
                                                break;
                                            for (int32_t j = 0; j < graph->curves().formulaCount(); ++j)
                                                visit(graph->formulas().formulaCode(j));
                                        }
                                        // The graphs' own codes are visited above whether or not a
                                        // window is open; a window's working code is visited too
                                        // unless it holds changes.
                                        for (CProgramDoc* document : m_documents)
                                            if (document->isFormula() && !document->HoldsChanges())
                                                visit(document->workingCode());
                                    });
}

std::shared_ptr<ProgramTextState> ProgramWindows::subroutineText(int s)
{
    Subroutines& subroutines = m_parts.workspace.subroutines();
    // Runs before the states are indexed; the indexing checks no range, so `s` must name an
    // existing subroutine.
    subroutines.CompleteWindowStates(m_parts.settings.Settings(SettingCopy::Project).importOptions);
    auto& state = subroutines.editStates[static_cast<size_t>(s)];
    auto text = std::dynamic_pointer_cast<ProgramTextState>(state);
    // A state that is missing or of another kind is replaced by a new one, and the store keeps a
    // share in it, so later calls return the same text.
    if (!text) {
        text = std::make_shared<ProgramTextState>();
        state = text;
    }
    return text;
}

std::shared_ptr<ProgramTextState> ProgramWindows::formulaText(CGraphView& graph, int formula)
{
    // Texts of graphs that went are dropped on the way.
    m_formulaTexts.erase(std::remove_if(m_formulaTexts.begin(), m_formulaTexts.end(),
                                        [](const auto& entry) { return entry.first.graph.isNull(); }),
                         m_formulaTexts.end());
    for (auto& [key, text] : m_formulaTexts)
        if (key.graph == &graph && key.formula == formula)
            return text;
    auto text = std::make_shared<ProgramTextState>();
    m_formulaTexts.push_back({FormulaKey{&graph, formula}, text});
    return text;
}

void ProgramWindows::FormulaDeleting(CGraphView& graph, int formula)
{
    // The order matters. The document of the deleted formula lets go before the others are
    // renumbered, or the next one would be found in its place: with formula 1 deleted, 2 becomes 1
    // and 3 becomes 2.
    if (CProgramDoc* document = formulaDocument(&graph, formula))
        document->LeaveDeletedProgram();
    for (CProgramDoc* document : m_documents)
        if (document->isFormula() && !document->programGone() && document->graph() == &graph &&
            document->m_formulaIndex > formula)
            --document->m_formulaIndex;
    // The text is dropped before the later keys move down, so that no two texts share a number.
    m_formulaTexts.erase(std::remove_if(m_formulaTexts.begin(), m_formulaTexts.end(),
                                        [&](const auto& entry) {
                                            return entry.first.graph == &graph && entry.first.formula == formula;
                                        }),
                         m_formulaTexts.end());
    for (auto& [key, text] : m_formulaTexts)
        if (key.graph == &graph && key.formula > formula)
            --key.formula;
}

void ProgramWindows::GraphClosing(const CGraphView& graph)
{
    // Gathered first, so that a change to the document list while windows close cannot disturb the
    // walk. All are marked as closing before the first one closes, so their windows ask no
    // questions.
    std::vector<CProgramDoc*> editors;
    for (CProgramDoc* document : m_documents)
        if (document->isFormula() && document->graph() == &graph)
            editors.push_back(document);
    for (CProgramDoc* document : editors)
        document->m_closing = 1;
    for (CProgramDoc* document : editors)
        document->CloseWithoutSaving();
}

bool ProgramWindows::anyDocumentChanged() const
{
    return std::any_of(m_documents.begin(), m_documents.end(),
                       [](const CProgramDoc* document) { return document->HoldsChanges(); });
}

bool ProgramWindows::anyCurveWaiting() const
{
    for (int g = 0; CGraphView* graph = graphAt(g); ++g)
        for (const FormulaCurve& formula : graph->curves().formulas())
            if (formula.eqData.updateWord != 0)
                return true;
    return false;
}

bool ProgramWindows::ApplyCodeChanges(bool compileOnly, bool ask)
{
    // Subroutines first: the curve updates compile the changed ones and every
    // program that calls them, and compute the curves that depend on them
    // (with compileOnly they wait).
    CurveUpdates* updates = curveUpdates();
    if (updates) {
        if (compileOnly)
            m_parts.windows.setDeferCurveUpdates(true);
        updates->UpdateCurvesAfterProgramChange(ask, -2);
    } else {
        for (CProgramDoc* document : documents())
            if (!document->isFormula())
                document->CompileProgram();
    }
    // The windows' formulas are computed as the driver computes curves:
    // under "Compile" they wait.
    m_parts.windows.setDeferCurveUpdates(compileOnly);
    bool accepted = true;
    bool argumentsApplied = false;
    // documents() returns a copy, so the iteration stays valid if a call changes the list of open
    // documents.
    for (CProgramDoc* document : documents()) {
        if (!document->isFormula() || !document->HoldsChanges())
            continue;
        // Read beforehand, because after the calculation the arguments may no longer be pending.
        const bool arguments = document->ArgumentsPending();
        document->CompileProgram();
        // A non-zero result counts as a refusal just when m_calcRefused is set too. Other results
        // leave the answer as it was, and one formula with applied arguments is enough to refresh
        // the tools.
        if (document->CalculateCurve(compileOnly) != 0 && document->m_calcRefused)
            accepted = false;
        else
            argumentsApplied = argumentsApplied || arguments;
    }
    // Cleared whatever was asked for, so that later updates are not held back by a finished
    // "Compile".
    m_parts.windows.setDeferCurveUpdates(false);
    RefreshProgramDocuments();
    // Another formula's new set may be offered now, or a linked set hold
    // other values.
    if (argumentsApplied)
        RefreshFormulaTools();
    return accepted;
}

void ProgramWindows::RefreshFormulaTools()
{
    for (CProgramDoc* document : m_documents) {
        CFormulaToolsDlg* tools = toolsServing(document);
        if (!tools)
            continue;
        // A range typed and not yet applied stays; the sets offered follow.
        if (document->argumentFields().rangeEdited)
            tools->FollowXDatasets();
        else
            tools->UpdateArgumentSourceControls();
    }
}

formula::EQDATA* ProgramWindows::formulaDocumentRecord(int graph, int formula)
{
    CProgramDoc* document = formulaDocument(graphAt(graph), formula);
    // The caller gets write access to the document's working record, not a copy, so changes reach
    // the open window's data; null when no window shows the formula.
    return document ? const_cast<formula::EQDATA*>(&document->workingRecord()) : nullptr;
}

bool ProgramWindows::formulaDocumentHoldsEdits(int graph, int formula, bool activeCounts) const
{
    const CProgramDoc* document = formulaDocument(graphAt(graph), formula);
    if (!document)
        return false;
    return document->HoldsChanges() ||
        (activeCounts && m_mainFrame && m_mainFrame->activeProgramDocument() == document);
}

bool ProgramWindows::subroutineDocumentChanged(int s) const
{
    CProgramDoc* document = subroutineDocument(s);
    return document && document->HoldsChanges();
}

void ProgramWindows::compileSubroutineDocument(int s)
{
    if (CProgramDoc* document = subroutineDocument(s))
        document->CompileProgram();
}

bool ProgramWindows::closeSubroutineDocument(int s)
{
    CProgramDoc* document = subroutineDocument(s);
    // False both without an open window and for a stored subroutine; true tells the caller that
    // the program was never stored and its window was told to close.
    if (!document || !frameOf(*document))
        return false;
    // A subroutine never stored goes with its window; any other leaves the
    // store now, and its window lets go of it.
    const bool unstored = document->m_isNew != 0;
    // The flag was read beforehand because the document may no longer exist after the close, when
    // the answer still needs it.
    if (unstored)
        document->CloseWithoutSaving();
    else
        document->LeaveDeletedProgram();
    return unstored;
}

void ProgramWindows::CloseAllWithoutSaving()
{
    for (CProgramDoc* document : documents())
        document->CloseWithoutSaving();
}

void ProgramWindows::FollowArgumentRangesInTools()
{
    for (CProgramDoc* document : m_documents)
        if (CFormulaToolsDlg* tools = toolsServing(document); tools && document->isFormula())
            tools->FollowArgumentRange();
}

void ProgramWindows::RefreshProgramDocuments()
{
    for (CProgramDoc* document : documents())
        document->TakeStoredErrorState();
    FollowArgumentRangesInTools();
    if (m_repaintArrayWindows)
        m_repaintArrayWindows();
}

void ProgramWindows::RetitleFormulaWindows(const CGraphView* graph) const
{
    // Without this a null graph could match documents that have no graph.
    if (!graph)
        return;
    for (CProgramDoc* document : documents())
        if (document->graph() == graph)
            document->UpdateTitle();
}
