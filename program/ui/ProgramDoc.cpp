/*
 * Holds the program of one editor window, a formula curve of a graph or a subroutine of the
 * workspace, as working copies beside the stored record and code. The constructor only settles
 * which program is meant; OnNewDocument must follow to load or create it, attach the kept text and
 * compile. Edits set flags that HoldsChanges gathers. CompileProgram moves text and code into the
 * store, and for a formula CalculateCurve then applies the argument values, evaluates the curve
 * and clears the flags. Closing runs through OnCloseQuery and OnCloseDocument, which apply,
 * discard or remove.
 */
#include "program/ui/ProgramDoc.h"

#include "core/AppSettings.h"
#include "core/CurveUpdates.h"
#include "core/FittingState.h"
#include "core/FormulaProject.h"
#include "core/FormulaWorkspace.h"
#include "core/ModelHost.h"
#include "core/UniqueCurveName.h"
#include "core/UniqueIdentifier.h"
#include "core/WindowState.h"
#include "formula/Compiler.h"
#include "frame/CommandIds.h"
#include "frame/MessageBoxes.h"
#include "frame/TextLineLimit.h"
#include "frame/ui/CommandActions.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/TextBuffer.h"
#include "graph/CurrentCurve.h"
#include "graph/GraphDataTable.h"
#include "graph/ui/GraphCurveClipboard.h"
#include "graph/ui/GraphView.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"
#include "program/ArgumentValues.h"
#include "program/EditorFont.h"
#include "program/FittingLink.h"
#include "program/GraphFormulas.h"
#include "program/ProgramStrings.h"
#include "program/ProgramTitle.h"
#include "program/SubroutineStore.h"
#include "program/WorkspaceNames.h"
#include "program/ui/ProgramDocHost.h"
#include "program/ui/ProgramTextState.h"
#include "program/ui/SubroutineNameDlg.h"

#include <QMdiArea>

// The subroutine number of the request also tells the kind: -1 is a formula, 0 and up a stored
// subroutine, and anything below -1 a new subroutine with its place encoded (see LoadSubroutine).
// The formula number and the graph are taken only for a formula, so a subroutine keeps a null
// graph.
CProgramDoc::CProgramDoc(ProgramDocHost& host, const NewWindowRequest& request)
    : m_subroutineIndex(request.subroutine)
    , m_formulaIndex(request.subroutine == -1 ? request.formula : -1)
    , m_host(host)
    , m_pGraphView(request.subroutine == -1 ? host.graphAt(request.graph) : nullptr)
{
    program::RegisterProgramStrings();
    if (request.record) {
        m_restoredFromRecord = true;
        m_viewData = *request.record;
        // The stacking position was the file's; the program keeps none.
        m_viewData.orderCounter = -1;
    } else {
        m_viewData = host.parts().settings.Settings(SettingCopy::Project).importOptions;
    }
    if (m_pGraphView) {
        // A formula given by number becomes the graph's current curve; else
        // the current curve, when it is a formula, is the one edited.
        if (m_formulaIndex >= 0 && m_formulaIndex < m_pGraphView->curves().formulaCount())
            m_pGraphView->SelectStroke(m_pGraphView->curves().StrokeOf({CurveKind::Formula, m_formulaIndex}));
        else if (m_formulaIndex < 0 && !m_restoredFromRecord)
            m_formulaIndex = m_pGraphView->formulas().selectedFormula();
    }
    // A window restored from a record is never new. Otherwise it is new for a subroutine number
    // below -1, or for a formula when neither the request nor the graph's selection gave a number;
    // OnNewDocument then creates the program.
    m_isNew =
        !m_restoredFromRecord && (m_subroutineIndex < -1 || (m_subroutineIndex == -1 && m_formulaIndex < 0)) ? 1 : 0;

    // Both commands go to the host, which knows all open program documents, instead of compiling
    // this one directly.
    OnCommand(cmd::Compile, [this] { m_host.ApplyCodeChanges(true); });
    OnCommand(cmd::ApplyCodeChanges, [this] { m_host.ApplyCodeChanges(false); });
    OnCommand(cmd::ActivateGraphWindow, [this] { OnActivateGraphWindow(); });
    // A subroutine leaves "Open table window" to the main frame, which opens
    // the current graph's table.
    if (m_pGraphView)
        OnCommand(cmd::OpenTableWindow, [this] { OnOpenTableWindow(); });
    OnCommand(cmd::UserDllFunctions, [this] { m_host.OnUserDllFunctions(this); });
    OnCommand(
        cmd::NameAndFormalParameters, [this] { OnSubroutineName(); },
        [this](frame::CCmdUI& ui) { ui.Enable(!isFormula()); });
    // Enabled by the same range test that OnCurveFormat repeats before it acts.
    OnCommand(
        cmd::CurveFormatAndName, [this] { OnCurveFormat(); },
        [this](frame::CCmdUI& ui) {
            ui.Enable(m_pGraphView && m_formulaIndex >= 0 && m_formulaIndex < m_pGraphView->curves().formulaCount());
        });
    OnCommand(
        cmd::ToggleFormulaTitles,
        [this] {
            if (!m_pGraphView)
                return;
            m_pGraphView->formulas().SetIdsInEditorTitle(!m_pGraphView->formulas().showsIdsInEditorTitle());
            m_host.RetitleFormulaWindows(m_pGraphView);
        },
        [this](frame::CCmdUI& ui) {
            ui.Enable(m_pGraphView != nullptr);
            ui.SetCheck(m_pGraphView && m_pGraphView->formulas().showsIdsInEditorTitle());
        });
}

CProgramDoc::~CProgramDoc()
{
    // The connection has the text document as its context, not this object, so Qt would not drop
    // it here; the lambda would be called later with a dead `this`.
    QObject::disconnect(m_modifiedNotice);
    // The kept text outlives this document, which goes without closing when
    // the program ends: it follows it no more.
    if (m_text)
        m_text->setWindow(nullptr);
    // A document whose program could not be loaded goes without closing.
    m_host.DocumentGoing(*this);
}

// Folds every place code of a new subroutine into -2, so callers see a stored index, -1 for a
// formula or -2 for a subroutine not yet inserted.
int CProgramDoc::shownSubroutine() const
{
    return m_subroutineIndex >= -1 ? m_subroutineIndex : -2;
}

int CProgramDoc::shownGraph() const
{
    return isFormula() ? m_host.graphIndex(m_pGraphView) : -1;
}

int CProgramDoc::shownFormula() const
{
    return isFormula() ? m_formulaIndex : -1;
}

// Needs m_text, which the load functions set; before OnNewDocument has succeeded there is no
// buffer to return.
frame::CTextBuffer& CProgramDoc::buffer() const
{
    return m_text->buffer();
}

CGraphView* CProgramDoc::graph() const
{
    return m_pGraphView.data();
}

// Tests m_text first because the document can be asked before its text is attached.
bool CProgramDoc::edited() const
{
    return m_text && m_text->buffer().document().isModified();
}

// Four separate sources: a program never applied, a change marked by hand (argument values,
// links), a changed name or formal list, and typed text. Testing the text alone would lose the
// first three on closing.
bool CProgramDoc::HoldsChanges() const
{
    return m_isNew || m_modified || m_signatureChanged || edited();
}

// Returns false when the program asked for does not exist, before anything is connected. The order
// matters: load, attach the text, clear its modified flag, connect the notice, then compile, since
// the steps after that read the compiled code.
bool CProgramDoc::OnNewDocument()
{
    if (isFormula()) {
        if (!LoadFormula())
            return false;
    } else {
        Subroutines& subroutines = m_host.parts().workspace.subroutines();
        if (!m_isNew && m_subroutineIndex >= subroutines.Count())
            return false;
        // Runs before LoadSubroutine, which reads views by the subroutine's index.
        subroutines.CompleteWindowStates(m_viewData);
        LoadSubroutine();
    }
    m_text->setWindow(this);
    QTextDocument& text = buffer().document();
    // The kept history goes on; a text that changed meanwhile (a project was
    // read) starts a new one.
    if (buffer().GetText() != storedText())
        buffer().SetText(storedText());
    // Cleared before the notice is connected, so that loading the text does not count as an edit.
    text.setModified(false);
    m_modifiedNotice = QObject::connect(&text, &QTextDocument::modificationChanged, &text,
                                        [this](bool modified) { OnBufferModified(modified); });
    // A formula whose argument set is still to be chosen counts as changed.
    m_modified = m_isNew || m_rangeIncomplete;
    // Compiled before the test below, which reads usesFx from the fresh m_opData.
    CompileWorkingCopies();
    // Its window offers such a formula the model's times, to be applied.
    if (isFormula() && inTimeGraph() && m_opData.usesFx && program::LinkToModelTimes(m_eqData)) {
        ResolveArgumentRange();
        m_modified = 1;
    }
    m_fitFunctionIndex = FindFitFunction();
    // Comes last because it takes the stored error state over the one of the compile above when
    // the window holds no changes, and then refreshes lines, status and title.
    TakeStoredErrorState();
    return true;
}

// Inserts a new subroutine, adopts a restored window record or reads the stored one, and then
// copies record and argument list for the window to work on. The index must be a real place by the
// time the copies are made.
void CProgramDoc::LoadSubroutine()
{
    FormulaWorkspace& workspace = m_host.parts().workspace;
    Subroutines& subroutines = workspace.subroutines();
    if (m_isNew) {
        const int count = subroutines.Count();
        // Decodes the place: -2 appends, and -3 or less inserts before subroutine -3 - index. For
        // example, -3 gives 0 and -5 gives 2; a place past the end becomes the end.
        const int k = m_subroutineIndex == -2 ? count : std::min(-3 - m_subroutineIndex, count);
        // The names are views into the workspace's own strings. They are used up by
        // MakeUniqueIdentifier before Insert changes the store, and must not be read after it.
        std::vector<std::string_view> names;
        for (int j = 0; j < count; ++j)
            names.push_back(subroutines.equations[j].name);
        for (const formula::PARMDATA& parameter : workspace.globalParameters().parameters)
            names.push_back(parameter.name);
        for (const formula::UserFunction& function : workspace.dllFunctions().functions)
            names.push_back(function.name);
        const UserArrays& arrays = workspace.userArrays();
        // Bounded by the count and by the vector's size, as the two are separate values.
        for (int a = 0; a < arrays.count && a < static_cast<int>(arrays.arrays.size()); ++a)
            names.push_back(arrays.arrays[static_cast<size_t>(a)].name);
        program::NewSubroutine added;
        added.equation.name = MakeUniqueIdentifier("FUNC", names);
        added.view = m_viewData;
        added.editState = std::make_shared<ProgramTextState>();
        m_host.subroutineStore().Insert(k, std::move(added));
        // From here the index is an ordinary place; m_isNew alone still tells that the subroutine
        // was never applied.
        m_subroutineIndex = k;
    } else if (m_restoredFromRecord) {
        // A window restored with a project: its record becomes the subroutine's.
        m_viewData.subroutine = m_subroutineIndex;
        m_viewData.graph = m_viewData.formula = -1;
        subroutines.views[static_cast<size_t>(m_subroutineIndex)] = m_viewData;
    } else {
        m_viewData = subroutines.views[m_subroutineIndex];
    }
    m_text = m_host.subroutineText(m_subroutineIndex);
    // Copies, so a new name or formal list stays in the window until CompileProgram writes it to
    // the store.
    m_eqData = subroutines.equations[m_subroutineIndex];
    m_argInfo = subroutines.arguments[m_subroutineIndex];
}

// Appends a formula first when the window is new, then copies the record out of the graph. Fails
// without a graph or with a number outside the graph's formulas, which a restored record or a
// request can bring.
bool CProgramDoc::LoadFormula()
{
    CGraphView* graph = m_pGraphView;
    if (!graph)
        return false;
    if (m_isNew) {
        // Numbered past every name of the project, the model's functions too.
        const std::vector<std::string> names = graph->curveClipboard().CurveNamesInUse();
        // Only the number is generated; the name is "F" followed by it, so a result of 4 gives F4.
        const std::string name = "F" + std::to_string(GenerateUniqueCurveName("F", 0, 0, {names.begin(), names.end()}));
        const ModelHost& host = graph->parts().host;
        program::NewFormulaPlace place;
        place.model = {host.store().ftTotal() > 0 || host.store().fxTotal() > 0, host.model().nRecords};
        place.freeCurves = graph->curves().freeCurveCount();
        place.xDatasets = graph->curves().xDatasetCount();
        place.format = graph->formulas().defaultFormulaFormat();
        place.graph = graph->windowNumber();
        place.windowDefaults = m_host.parts().settings.Settings(SettingCopy::Project).importOptions;
        FormulaCurve formula = program::NewFormula(name, place);
        // Appending gives the final number, which the range test and the reads below depend on.
        m_formulaIndex = graph->formulas().AppendFormula(std::move(formula), true);
        graph->update();
    }
    if (m_formulaIndex < 0 || m_formulaIndex >= graph->curves().formulaCount())
        return false;
    // Taken only after the append, which may move the formulas in memory.
    const FormulaCurve& formula = graph->curves().formula(m_formulaIndex);
    // A new formula keeps the settings' defaults and a restored window its record; only a plain
    // opening takes the view stored with the formula.
    if (!m_isNew && !m_restoredFromRecord)
        m_viewData = formula.viewData;
    m_viewData.subroutine = -1;
    m_viewData.graph = m_host.graphIndex(graph);
    m_viewData.formula = m_formulaIndex;
    m_eqData = formula.eqData;
    m_text = m_host.formulaText(*graph, m_formulaIndex);
    LoadArgumentFields();
    return true;
}

// Tells whether the store still holds this window's program. m_programGone is tested first because
// an index in range may by then belong to a different program. The stored* accessors all rely on
// this test.
bool CProgramDoc::ProgramStored() const
{
    if (m_programGone)
        return false;
    if (isFormula())
        return m_pGraphView && m_formulaIndex >= 0 && m_formulaIndex < m_pGraphView->curves().formulaCount();
    return m_subroutineIndex >= 0 && m_subroutineIndex < m_host.parts().workspace.subroutines().Count();
}

// Gives an empty text when the program is not stored, which looks the same as a stored empty
// program; ask ProgramStored to tell them apart.
std::string CProgramDoc::storedText() const
{
    if (!ProgramStored())
        return {};
    if (!isFormula())
        return m_host.parts().workspace.subroutines().texts[static_cast<size_t>(m_subroutineIndex)];
    return m_pGraphView->curves().formula(m_formulaIndex).text;
}

// Points into the store itself, so writing through it changes the project. Null when the program
// is not stored; fetch it anew after programs were added or removed.
formula::EQDATA* CProgramDoc::storedRecord() const
{
    if (!ProgramStored())
        return nullptr;
    if (!isFormula())
        return &m_host.parts().workspace.subroutines().equations[static_cast<size_t>(m_subroutineIndex)];
    return &m_pGraphView->formulas().formulaRecord(m_formulaIndex);
}

// Leaves `copies` as it was and returns false when the store no longer holds the program.
bool CProgramDoc::programCopies(std::optional<program::ProgramCopies>& copies)
{
    formula::EQDATA* record = storedRecord();
    formula::OPDATA* code = storedCode();
    if (!record || !code)
        return false;
    copies.emplace(program::ProgramCopies{m_eqData, *record, m_opData, *code});
    return true;
}

formula::OPDATA* CProgramDoc::storedCode() const
{
    if (!ProgramStored())
        return nullptr;
    if (!isFormula())
        return &m_host.parts().workspace.subroutines().codes[static_cast<size_t>(m_subroutineIndex)];
    return &m_pGraphView->formulas().formulaCode(m_formulaIndex);
}

// Gives the window's code only while it matches the store; with changes pending the caller gets
// null.
formula::OPDATA* CProgramDoc::appliedWindowCode()
{
    return HoldsChanges() ? nullptr : &m_opData;
}

// The saved view record carries the number too, so both change together; StoreViewData and
// storedText go by m_subroutineIndex.
void CProgramDoc::subroutineMoved(int index)
{
    m_subroutineIndex = index;
    m_viewData.subroutine = index;
}

// Compiles the text shown into m_eqData and m_opData without storing it. A formula is compiled
// with its graph and the subroutine number -1, a subroutine with no graph and its own number. It
// also clears m_calcRefused, so a refusal has to be noted after this call.
void CProgramDoc::CompileWorkingCopies()
{
    FormulaProject& formulas = m_host.parts().formulas;
    // One array of local values for the program: the working copy reads the
    // stored code's.
    if (const formula::OPDATA* stored = storedCode())
        m_opData.localValues = stored->localValues;
    const std::string text = buffer().GetText();
    if (isFormula()) {
        formula::CompileProgram(formulas, text, &m_eqData, &m_opData, &m_pGraphView->formulas().formulaGraph(), -1, 0);
    } else {
        formula::CompileProgram(formulas, text, &m_eqData, &m_opData, nullptr, m_subroutineIndex, 0);
    }
    m_calcRefused = 0;
}

// Gives the fitting function this program feeds, or -1 without fitting state. The callback hands
// out the code of other formulas and answers null for a graph that is not there or a formula
// number out of range.
int CProgramDoc::FindFitFunction() const
{
    const FittingState* fitting = m_host.parts().fitting;
    if (!fitting)
        return -1;
    const int graph = m_pGraphView ? m_pGraphView->windowNumber() : -1;
    return program::FitFunctionOfProgram(
        fitting->state(), graph, isFormula() ? m_formulaIndex : -1, isFormula() ? -1 : m_subroutineIndex,
        [this](int g, int j) -> const formula::OPDATA* {
            const CGraphView* view = m_host.graphAt(g);
            return view && j >= 0 && j < view->curves().formulaCount() ? &view->curves().formula(j).code : nullptr;
        });
}

// Applies the window: compiles the working copies, then puts the text into the store and has it
// compiled there as well. For a formula this is the first half; the flags for new and modified
// stay set until CalculateCurve has run.
void CProgramDoc::CompileProgram()
{
    // A formula goes on even without changes as long as its graph exists; a subroutine is skipped
    // when it holds none.
    if (isFormula() ? !m_pGraphView : !HoldsChanges())
        return;
    // The formal list reaches the store ahead of both compiles, so neither meets the old list
    // there.
    if (!isFormula())
        m_host.parts().workspace.subroutines().arguments[static_cast<size_t>(m_subroutineIndex)] = m_argInfo;
    CompileWorkingCopies();
    // The store gets the text and code compiled from it: the stored code owns
    // its own value table.
    const std::string text = buffer().GetText();
    // A changed program that feeds a fitting function invalidates the fit.
    m_fitFunctionIndex = FindFitFunction();
    // For a formula only a different text counts, since its argument values are applied later. A
    // subroutine got past the first test only by holding changes, so it always counts.
    const bool changed = isFormula() ? text != storedText() : true;
    // The fit is reset while the store still holds the old program.
    if (m_fitFunctionIndex >= 0 && changed && m_host.parts().resetFitting)
        m_host.parts().resetFitting();
    // The stored code, compiled next, keeps the working copy's array.
    storedCode()->localValues = m_opData.localValues;
    if (isFormula()) {
        m_pGraphView->formulas().StoreFormula(m_formulaIndex, text, m_eqData.name);
    } else {
        Subroutines& subroutines = m_host.parts().workspace.subroutines();
        const size_t k = static_cast<size_t>(m_subroutineIndex);
        subroutines.texts[k] = text;
        subroutines.equations[k].name = m_eqData.name;
        formula::CompileProgram(m_host.parts().formulas, text, &subroutines.equations[k], &subroutines.codes[k],
                                nullptr, m_subroutineIndex, 0);
        // A subroutine has nothing to evaluate, so it is applied in full at this point.
        m_isNew = m_modified = m_signatureChanged = 0;
    }
    // Also emits modificationChanged(false), which OnBufferModified ignores.
    buffer().document().setModified(false);
    OnRefreshErrorPosition();
}

// Second half of applying a formula, after CompileProgram. Returns 1 when the window is no
// formula, its argument values are not accepted or the formula has an error, and 0 otherwise. With
// `compileOnly` it sets the status that leaves the curve waiting and does not move the table's
// selection.
int CProgramDoc::CalculateCurve(bool compileOnly)
{
    if (!isFormula() || !m_pGraphView)
        return 1;
    CGraphView& graph = *m_pGraphView;
    const int32_t datasets = graph.curves().xDatasetCount();
    formula::EQDATA& stored = graph.formulas().formulaRecord(m_formulaIndex);
    // Both comparisons, like the dataset count, are taken before ApplyArgumentValues, which brings
    // the stored record in line with the window; afterwards they would find no difference.
    const bool sourceChanged = !stored.sameArgumentSource(m_eqData);
    const bool argumentsChanged = ArgumentsPending();
    if (!ApplyArgumentValues())
        return 1;
    // The stored code was compiled before its record took the new argument
    // values; what the compiler says of them (f(x,t) functions read on times
    // other than the model's) follows them, and so does the status line.
    if (sourceChanged)
        graph.formulas().CompileFormula(m_formulaIndex);
    // A status of 2 is kept: changed arguments set it, and a later compile without such a change
    // must not lower it to 1.
    if (compileOnly) {
        // The curve waits for "Update formula curves"; one whose argument
        // values changed is not left showing points over the old ones.
        if (argumentsChanged)
            stored.status = 2;
        else if (stored.status != 2)
            stored.status = 1;
    }
    // The formulas that count the graph's formulas follow a new one.
    if (m_isNew)
        if (CurveUpdates* updates = m_host.curveUpdates())
            updates->FollowNewFormula();
    // The status may change here, so the window's record copies it back right after.
    graph.formulas().EvaluateFormulaCurve(m_formulaIndex);
    m_eqData.status = stored.status;
    m_eqData.updateWord = stored.updateWord;
    graph.formulas().CountFormulas();
    // A new formula joins the graph's curves and its legend; a new X dataset
    // needs the curves built anew.
    graph.refresh().UpdateAfterDataChange(m_isNew != 0 || graph.curves().xDatasetCount() != datasets);
    // The graph's table shows the columns of the formula just computed.
    if (!compileOnly)
        graph.tableLink().SelectCurveColumns({CurveKind::Formula, m_formulaIndex});
    // Cleared only now, because the refresh above still needs m_isNew to know that the graph
    // gained a curve. The title follows, to show the cleared modified flag.
    m_isNew = m_modified = m_signatureChanged = 0;
    UpdateTitle();
    m_host.ArgumentSourceChanged(*this);
    // A formula this one left alone on an X dataset took that set as its
    // own: the other open windows hold what the graph holds.
    if (sourceChanged)
        graph.formulas().FormulaRecordsChanged();
    return stored.errorFlag ? 1 : 0;
}

// Tells whether applying would change the formula's argument values: a new formula, a link or
// range still open, an edited range, or a source that differs from the stored one. A subroutine,
// or a program no longer stored, has none pending.
bool CProgramDoc::ArgumentsPending() const
{
    const formula::EQDATA* stored = isFormula() ? storedRecord() : nullptr;
    if (!stored)
        return false;
    return m_isNew || m_linkUnset || m_rangeIncomplete || m_arguments.rangeEdited ||
        m_arguments.rangeState != program::RangeKept || !stored->sameArgumentSource(m_eqData);
}

// Works from store to window, for changes made elsewhere. The name is always taken, but the
// argument fields are loaded again only when the source differs, so that an unrelated change does
// not overwrite a range being edited.
void CProgramDoc::TakeStoredRecord()
{
    const formula::EQDATA* stored = isFormula() ? storedRecord() : nullptr;
    if (!stored)
        return;
    m_eqData.name = stored->name;
    const bool sourceChanged = !m_eqData.sameArgumentSource(*stored);
    if (sourceChanged) {
        m_eqData.takeArgumentSource(*stored);
        LoadArgumentFields();
    }
    UpdateTitle();
    // Another formula's change may rename, fill or empty the sets offered.
    if (sourceChanged)
        m_host.ArgumentSourceChanged(*this);
    else
        m_host.XDatasetsChanged(*this);
}

// Reads m_modified, so call it after the flag has changed, not before.
void CProgramDoc::UpdateTitle()
{
    std::string title;
    if (isFormula()) {
        const bool showIds = m_pGraphView && m_pGraphView->formulas().showsIdsInEditorTitle();
        title = program::FormulaTitle(m_host.graphIndex(m_pGraphView), m_formulaIndex, m_eqData.name, showIds,
                                      m_modified != 0);
    } else {
        // The list on one line: the typed text may span lines and hold comments.
        title = program::SubroutineTitle(m_eqData.name, m_argInfo.formalList, m_modified != 0);
    }
    SetTitle(title);
    m_host.TitleChanged(*this);
}

// Combines the window's record with the stored code; the status is empty when the program is no
// longer stored.
void CProgramDoc::ShowErrorStatus()
{
    program::ProgramErrorState state;
    state.isNew = m_isNew != 0;
    state.edited = edited();
    state.signatureChanged = m_signatureChanged != 0;
    const formula::OPDATA* stored = storedCode();
    SetStatusText(stored ? program::StatusText(state, m_eqData, *stored, m_subroutineIndex, m_host.parts().formulas)
                         : std::string());
}

void CProgramDoc::SetStatusText(std::string text)
{
    m_statusText = std::move(text);
    m_host.StatusChanged(*this);
}

// Refreshes in one go what depends on the error state: the highlighted lines, the status line, the
// title and the host's display. The lines are worked out first, as the host is told of them at the
// end.
void CProgramDoc::OnRefreshErrorPosition()
{
    const formula::OPDATA* stored = storedCode();
    m_errorLines = stored ? program::HighlightedLines(m_eqData, m_opData, *stored, m_signatureChanged != 0)
                          : program::ErrorLines{};
    ShowErrorStatus();
    // While the fit deletes the model data before a run the titles stay.
    const FittingState* fitting = m_host.parts().fitting;
    if (!fitting || !fitting->deletingData())
        UpdateTitle();
    m_host.ErrorLinesChanged(*this);
}

void CProgramDoc::TakeStoredErrorState()
{
    // A closing window, or one whose graph or program has gone, waits for
    // its end: its program may be gone from the store already.
    if (m_closing || m_programGone || (isFormula() && !m_pGraphView))
        return;
    // With changes pending the window keeps the errors of its own compile, since the stored ones
    // describe a different text.
    if (!m_isNew && !HoldsChanges()) {
        const formula::EQDATA& stored = isFormula()
            ? m_pGraphView->curves().formula(m_formulaIndex).eqData
            : m_host.parts().workspace.subroutines().equations[static_cast<size_t>(m_subroutineIndex)];
        m_eqData.errorFlag = stored.errorFlag;
        m_eqData.message = stored.message;
        if (const formula::OPDATA* code = storedCode())
            m_opData.compileErrorLine = code->compileErrorLine;
    }
    OnRefreshErrorPosition();
}

// Acts only on the turn from unmodified to modified. Undoing back to the applied text does not
// clear m_modified, so the window still counts as changed. Changes made while discarding or while
// the kept text walks its history are not edits. The status is emptied because it described the
// text before the edit.
void CProgramDoc::OnBufferModified(bool modified)
{
    if (!modified || m_discarding || m_text->walking())
        return;
    m_modified = 1;
    UpdateTitle();
    SetStatusText({});
    m_host.ErrorLinesChanged(*this);
}

void CProgramDoc::SetEditorFont(int step)
{
    m_viewData.fontSize = program::SteppedFontSize(m_viewData.fontSize, step);
    m_host.EditorFontChanged(*this);
    ShowFontSizeInMenu();
}

// The menu item is shared by all program windows, so only the active document may write its size
// there.
void CProgramDoc::ShowFontSizeInMenu()
{
    frame::CMainFrame* mainFrame = m_host.mainFrame();
    if (!mainFrame || mainFrame->activeProgramDocument() != this)
        return;
    frame::SetActionMenuText(
        *mainFrame->action(cmd::EditorOptions),
        platform::formatText(platform::loadString(program::ids::CodeEditorOptions), {m_viewData.fontSize}));
}

// Activating a formula's window selects its curve in the graph and the legend; deactivating it
// clears both selections. A number out of range also selects nothing.
void CProgramDoc::OnViewActivated(bool active)
{
    if (m_closing || !isFormula() || !m_pGraphView)
        return;
    CGraphView& graph = *m_pGraphView;
    const bool shown = active && m_formulaIndex >= 0 && m_formulaIndex < graph.curves().formulaCount();
    const int32_t stroke =
        shown ? graph.curves().StrokeOf({CurveKind::Formula, m_formulaIndex}) : GraphViewState::kNothingSelected;
    graph.SelectStroke(stroke);
    graph.annotations().legend().SelectCurve(stroke);
}

// Writes a call with empty argument places and puts the caret at the first one. A function Foo
// declared with 3 or -3 places gives "Foo( , , )"; with 0 or 1 it gives "Foo( )".
void CProgramDoc::InsertDllReference(int function)
{
    const DllFunctions& table = m_host.parts().workspace.dllFunctions();
    if (function < 0 || function >= table.Count() || GetViews().empty())
        return;
    const formula::UserFunction& declared = table.functions[static_cast<size_t>(function)];
    std::string reference = declared.name + "(";
    const int places = std::abs(declared.declaredCount);
    for (int i = 1; i < places; ++i)
        reference += " ,";
    reference += " )";
    // Past the name, the bracket and one space: for Foo at column 10 that is 10 + 3 + 2 = 15, just
    // before the first comma. Limited to the longest line the editor allows.
    const int column = std::min<int>(caretColumn() + static_cast<int>(declared.name.size()) + 2,
                                     static_cast<int>(frame::kMaxLineLength));
    InsertAtCaret(reference, column);
}

int CProgramDoc::selectedCurve() const
{
    return m_pGraphView ? m_pGraphView->selectedStroke() : 0;
}

void CProgramDoc::setSelectedCurve(int curve)
{
    if (m_pGraphView)
        m_pGraphView->SelectStroke(curve);
}

void CProgramDoc::MarkChangedSinceCompile()
{
    // Its calls may name subroutines that moved: it compiles on the next apply.
    m_signatureChanged = 1;
}

int CProgramDoc::caretColumn() const
{
    return m_host.caretColumn(*this);
}

// Sets m_modified itself, as the text's notice comes only on the first change after an apply.
void CProgramDoc::InsertAtCaret(const std::string& text, int caretColumn)
{
    if (GetViews().empty())
        return;
    m_host.InsertAtCaret(*this, text, caretColumn);
    m_modified = 1;
    UpdateTitle();
}

void CProgramDoc::ActivateFrame()
{
    m_host.ActivateWindow(*this);
}

void CProgramDoc::FocusFrame()
{
    m_host.FocusEditor(*this);
}

// Changes only the working copies; name and formal list reach the store with the next
// CompileProgram.
void CProgramDoc::OnSubroutineName()
{
    if (isFormula())
        return;
    // The subroutine's own local parameters are names of another kind.
    CSubroutineNameDlg dialog(m_eqData.name, m_argInfo.description, m_subroutineIndex,
                              program::WorkspaceNames(m_host.parts().workspace, storedRecord()),
                              m_host.parts().windows.dialogLayout(DialogLayoutSlot::SubroutineName),
                              m_host.windowOf(*this));
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (dialog.nameChanged())
        m_eqData.name = dialog.header().name;
    if (dialog.formalsChanged())
        m_argInfo = dialog.header().arguments;
    // The text is not touched by this dialog, so this flag is what makes HoldsChanges report the
    // change and the next apply compile the subroutine.
    m_signatureChanged = 1;
    m_modified = 1;
    UpdateTitle();
}

// Returns false to keep the window open, on Cancel or when applying was refused. Yes applies
// through the host; No lets the window go and leaves the undoing to OnCloseDocument.
bool CProgramDoc::OnCloseQuery()
{
    if (!HoldsChanges())
        return true;
    // The count includes this document, so more than 1 means that others hold changes as well.
    int changed = 0;
    for (CProgramDoc* document : m_host.documents())
        changed += document->HoldsChanges() ? 1 : 0;
    const uint32_t id = isFormula()
        ? (changed > 1 ? program::ids::SaveFormulaAndOthers : program::ids::SaveFormula)
        : (changed > 1 ? program::ids::SaveSubroutineAndOthers : program::ids::SaveSubroutine);
    const int answer = frame::ShowMessageBox(platform::languageStrings().get(), m_host.windowOf(*this),
                                             platform::formatText(platform::loadString(id), {m_eqData.name}), nullptr,
                                             platform::mb::YesNoCancel | platform::mb::IconQuestion);
    if (answer == platform::answer::Cancel)
        return false;
    if (answer == platform::answer::Yes) {
        m_host.ApplyCodeChanges(false, true);
        // The compile during the apply clears the flag, so a value other than 0 here comes from
        // this attempt.
        return m_calcRefused == 0;
    }
    // Makes OnCloseDocument go back to the stored text and OnBufferModified ignore the steps on
    // the way.
    m_discarding = true;
    return true;
}

// Works on a copy and fills in the places as they are now, since the graph's index may have
// changed after m_viewData was loaded.
PRGVIEWDATA CProgramDoc::SavedWindowRecord()
{
    PRGVIEWDATA record = m_viewData;
    record.subroutine = isFormula() ? -1 : m_subroutineIndex;
    record.graph = isFormula() ? m_host.graphIndex(m_pGraphView) : -1;
    record.formula = isFormula() ? m_formulaIndex : -1;
    return record;
}

void CProgramDoc::LeaveDeletedProgram()
{
    // Nothing of this window reaches the store any more: the places it knew
    // its program by are the next program's now.
    m_programGone = true;
    // A window already closing is on its way out, and a second close request would start the same
    // path again.
    if (!m_closing)
        CloseWithoutSaving();
}

// Both flags are set before the host is asked, because closing may call back into this document at
// once.
void CProgramDoc::CloseWithoutSaving()
{
    m_closing = 1;
    m_discarding = true;
    m_host.CloseWindow(*this);
}

void CProgramDoc::DiscardEdits()
{
    // Back to the stored text along the history, so that the history stays:
    // back over what was typed since, or forward again over what was undone
    // past it.
    QTextDocument& text = buffer().document();
    // The document turns unmodified on reaching the state last marked as applied, which ends the
    // loop.
    while (text.isModified() && text.isUndoAvailable())
        text.undo();
    // Does something only when undo ran out without meeting the applied state, so that state lies
    // ahead.
    while (text.isModified() && text.isRedoAvailable())
        text.redo();
    // The applied state may be in neither direction: undo past it, then type, and the redo steps
    // are gone. The text is then set outright.
    if (buffer().GetText() != storedText())
        buffer().SetText(storedText());
    text.setModified(false);
}

// Writes font size and the other view data back to the program. The upper bounds are tested
// because the store may have shrunk since the window was opened.
void CProgramDoc::StoreViewData()
{
    if (isFormula()) {
        if (m_pGraphView && m_formulaIndex < m_pGraphView->curves().formulaCount())
            m_pGraphView->formulas().SetFormulaViewData(m_formulaIndex, m_viewData);
        return;
    }
    Subroutines& subroutines = m_host.parts().workspace.subroutines();
    if (m_subroutineIndex < static_cast<int>(subroutines.views.size()))
        subroutines.views[static_cast<size_t>(m_subroutineIndex)] = m_viewData;
}

// Takes back the program that OnNewDocument created for a window closed without ever being
// applied.
void CProgramDoc::RemoveNeverCompiled()
{
    if (isFormula()) {
        // The graph tells the editors of the later formulas.
        if (m_pGraphView)
            m_pGraphView->curveSet().DeleteCurve(m_pGraphView->curves().StrokeOf({CurveKind::Formula, m_formulaIndex}));
        return;
    }
    // A subroutine that is still called is not removed; the curves are updated only when it was.
    if (m_host.subroutineStore().RemoveUncalled(m_subroutineIndex))
        if (CurveUpdates* updates = m_host.curveUpdates())
            updates->UpdateCurvesAfterProgramChange(false, -2);
}

// Runs once closing is settled. m_closing goes first, so that activation and error updates
// arriving from here on are ignored; the notice is cut before DiscardEdits, whose undo steps would
// otherwise reach this document.
void CProgramDoc::OnCloseDocument()
{
    m_closing = 1;
    QObject::disconnect(m_modifiedNotice);
    if (!m_text)
        return;
    m_text->setWindow(nullptr);
    // Removing a never compiled formula lets go of it.
    CGraphView* graph = isFormula() ? m_pGraphView.data() : nullptr;
    // Skipped for a deleted program, whose index may already name another one.
    if (!m_programGone) {
        if (m_discarding || HoldsChanges())
            DiscardEdits();
        // A window still new at this point was never applied, so its program goes; otherwise only
        // the view data is kept.
        if (m_isNew)
            RemoveNeverCompiled();
        else
            StoreViewData();
    }
    if (graph)
        graph->SelectStroke(GraphViewState::kNothingSelected);
    // The destructor reports the same document again, so the host has to accept the call twice.
    m_host.DocumentGoing(*this);
}

// Lends the window's pending argument values to the stored record while the dialog runs, since the
// dialog works on the graph's formula.
void CProgramDoc::OnCurveFormat()
{
    if (!m_pGraphView || m_formulaIndex < 0 || m_formulaIndex >= m_pGraphView->curves().formulaCount())
        return;
    // The dialog shows the argument values the window holds; Cancel gives
    // the graph its own back, OK gives the window what the dialog set, so
    // that the next apply keeps it.
    formula::EQDATA& stored = m_pGraphView->formulas().formulaRecord(m_formulaIndex);
    // A full copy, as `stored` is a reference and the next line overwrites its source.
    const formula::EQDATA before = stored;
    stored.takeArgumentSource(m_eqData);
    const auto outcome =
        m_pGraphView->formats().Format(m_pGraphView->curves().StrokeOf({CurveKind::Formula, m_formulaIndex}));
    if (!outcome) {
        stored.takeArgumentSource(before);
        return;
    }
    m_eqData.name = stored.name;
    m_eqData.storedValues = stored.storedValues;
    // Both differences are taken before takeArgumentSource makes the two records equal.
    const bool countChanged = stored.ownPointCount != m_eqData.ownPointCount;
    const bool linkChanged = stored.xDatasetLink != m_eqData.xDatasetLink || stored.modelLink != m_eqData.modelLink;
    m_eqData.takeArgumentSource(stored);
    if (countChanged) {
        // A new point count makes the old range incomplete, so it is resolved again at once.
        m_rangeIncomplete = 1;
        ResolveArgumentRange();
    }
    if (linkChanged)
        m_modified = 1;
    UpdateTitle();
    m_host.ArgumentSourceChanged(*this);
}

// Opens the table through the graph and then scrolls to this formula, provided it has computed
// values.
void CProgramDoc::OnOpenTableWindow()
{
    if (!m_pGraphView)
        return;
    m_pGraphView->OnOpenTableWindow();
    // Asked for after the call above, which may have just opened the table.
    GraphDataTable* table = m_pGraphView->tableLink().table();
    const CurveSet& curves = m_pGraphView->curves();
    if (table && m_formulaIndex >= 0 && m_formulaIndex < curves.formulaCount() &&
        !curves.formula(m_formulaIndex).y.empty())
        table->ScrollToCurves({CurveKind::Formula, m_formulaIndex}, {CurveKind::Formula, m_formulaIndex});
}

// A formula goes to its own graph, a subroutine to the graph active in the main frame. Nothing
// happens when there is no graph or it has no MDI subwindow as its parent.
void CProgramDoc::OnActivateGraphWindow()
{
    frame::CMainFrame* mainFrame = m_host.mainFrame();
    if (!mainFrame)
        return;
    CGraphView* graph = m_pGraphView
        ? m_pGraphView.data()
        : dynamic_cast<CGraphView*>(mainFrame->GraphView(mainFrame->graphs().activeGraph()));
    auto* graphFrame = graph ? qobject_cast<QMdiSubWindow*>(graph->parentWidget()) : nullptr;
    if (!graphFrame)
        return;
    // Restored first, because activating a minimized subwindow would leave it minimized.
    if (graphFrame->isMinimized())
        graphFrame->showNormal();
    mainFrame->mdiArea().setActiveSubWindow(graphFrame);
}
