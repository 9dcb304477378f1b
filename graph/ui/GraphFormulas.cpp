#include "graph/ui/GraphFormulas.h"

#include "core/AppSettings.h"
#include "core/SettingsRecords.h"
#include "core/WindowState.h"
#include "formula/Opcodes.h"
#include "frame/MessageBoxes.h"
#include "graph/CurrentCurve.h"
#include "graph/CurveTransferMessages.h"
#include "graph/CurveVisibility.h"
#include "graph/FormulaArrayRows.h"
#include "graph/FormulaPoints.h"
#include "graph/GraphTableLink.h"
#include "graph/LiveRanges.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <QWidget>

#include <mutex>
#include <utility>

GraphFormulas::GraphFormulas(Window window)
    : m_window(std::move(window))
{
    if (m_window.runner)
        m_runner.emplace(*m_window.runner);
}

CurvePipeline GraphFormulas::Pipeline()
{
    return CurvePipeline(m_window.state, m_window.modelData, m_runner ? &*m_runner : nullptr, &m_formulaGraph,
                         m_window.compiler, this);
}

int32_t GraphFormulas::selectedFormula() const
{
    return SelectedFormula(m_window.state);
}

bool GraphFormulas::showsIdsInEditorTitle() const
{
    return m_window.state.m_showIdsInEditorTitle != 0;
}

void GraphFormulas::SetIdsInEditorTitle(bool show)
{
    m_window.state.m_showIdsInEditorTitle = show ? 1 : 0;
}

formula::FreeCurveData GraphFormulas::freeCurveData(int32_t curve) const
{
    return FreeCurveOf(m_window.state, curve);
}

const CURVEFORMAT& GraphFormulas::defaultFormulaFormat() const
{
    return m_window.state.m_defaultFormulaFormat;
}

int32_t GraphFormulas::AppendFormula(FormulaCurve formula, bool shown)
{
    const int32_t j = m_window.state.AppendFormula(std::move(formula), shown);
    m_window.hidePointDialog();
    // A formula that counts the graph's formulas (NF) counts the new one.
    if (m_window.graphArraysChanged)
        m_window.graphArraysChanged();
    m_window.table.ShowNewCurves(CurveKind::Formula, j, j);
    return j;
}

formula::EQDATA& GraphFormulas::formulaRecord(int32_t j)
{
    return m_window.state.m_curves.formula(j).eqData;
}

formula::OPDATA& GraphFormulas::formulaCode(int32_t j)
{
    return m_window.state.m_curves.formula(j).code;
}

void GraphFormulas::StoreFormula(int32_t j, std::string text, std::string name)
{
    FormulaCurve& formula = m_window.state.m_curves.formula(j);
    // A stop in the Break dialog holds back the next run of the program it
    // stopped; a program put in its place is run at once.
    if (text != formula.text && formula.code.abortState >= 2)
        formula.code.abortState = 0;
    formula.text = std::move(text);
    formula.eqData.name = std::move(name);
    CompileFormula(j);
}

void GraphFormulas::SetFormulaViewData(int32_t j, const PRGVIEWDATA& record)
{
    m_window.state.m_curves.formula(j).viewData = record;
}

int32_t GraphFormulas::ownXDataset(int32_t j) const
{
    return m_window.state.m_curves.OwnXDataset(j);
}

void GraphFormulas::UseOwnGrid(int32_t j)
{
    m_window.state.m_curves.UseOwnGrid(j, m_window.curveReferences());
}

void GraphFormulas::SetOwnXDataset(int32_t j, std::vector<double> values, int32_t source)
{
    CurveSet& curves = m_window.state.m_curves;
    const bool formula = j >= 0 && j < curves.formulaCount();
    if (formula && curves.OwnXDataset(j) < 0)
        RelinkCurve(m_window.state, m_window.modelData, {j, source, true}, m_window.axisTitle());
    curves.SetOwnXDataset(j, std::move(values), m_window.curveReferences());
}

void GraphFormulas::LinkFormula(int32_t j, int32_t link)
{
    m_window.state.m_curves.LinkFormula(j, link, m_window.curveReferences());
}

void GraphFormulas::CountFormulas()
{
    m_window.state.CountFormulas();
}

bool GraphFormulas::formulaShown(int32_t j) const
{
    return FormulaShown(m_window.state, j);
}

void GraphFormulas::SetFormulaShown(int32_t j, bool shown)
{
    int32_t abscissas = 0;
    if (shown) {
        std::lock_guard<platform::RecursiveLock> guard(m_window.modelData.dataLock());
        abscissas = Pipeline().FormulaAbscissas(j).count;
    }
    if (shown ? ShowFormula(m_window.state, j, abscissas) : HideFormula(m_window.state, j))
        m_window.updateAfterDataChange(true);
}

void GraphFormulas::CompileBuiltGraph()
{
    m_formulaGraph = {m_window.state.m_isTimeGraph != 0, m_window.state.m_curves.freeCurveCount()};
    CompileFormulas();
    m_window.state.CountFormulas();
}

void GraphFormulas::CompileFormulas()
{
    if (!m_window.compiler)
        return;
    for (int32_t j = 0; j < m_window.state.m_curves.formulaCount(); ++j)
        CompileFormula(j);
}

void GraphFormulas::CompileFormula(int32_t j)
{
    Pipeline().CompileFormula(j);
}

void GraphFormulas::RecompileFormulas()
{
    GraphViewState& state = m_window.state;
    m_formulaGraph.freeCurveCount = state.m_curves.freeCurveCount();
    CompileFormulas();
    state.CountFormulas();
    state.CountStrokes();
    // The formulas that read the per-graph arrays are computed (or left
    // waiting) with the other graphs' after the arrays have followed.
    if (m_window.graphsChanged)
        m_window.graphsChanged();
    for (int32_t j = 0; j < state.m_curves.formulaCount(); ++j)
        if (!m_window.graphsChanged || !ReadsPerGraphArrays(state.m_curves.formula(j).code))
            EvaluateFormulaCurve(j);
    state.m_rebuildStrokes = 1;
    m_window.view.update();
}

bool GraphFormulas::ReadsPerGraphArrays(const formula::OPDATA& code) const
{
    const int userArrays = m_window.compiler ? m_window.compiler->userArrayCount() : 0;
    for (int which :
         {formula::ArrXC, formula::ArrFC, formula::ArrNFC, formula::ArrXF, formula::ArrFA, formula::ArrNF}) {
        const size_t a = static_cast<size_t>(userArrays + which);
        if (a < code.arrayRead.size() && code.arrayRead[a] != 0)
            return true;
    }
    return false;
}

void GraphFormulas::FormulaComputed(int formula, bool newState)
{
    if (m_window.formulaComputed)
        m_window.formulaComputed(formula, newState);
}

void GraphFormulas::EvaluateFormulaCurve(int32_t j)
{
    if (j < 0 || j >= m_window.state.m_curves.formulaCount())
        return;
    formula::EQDATA& eq = m_window.state.m_curves.formula(j).eqData;
    // Marked while curve updates are deferred, the formula waits: with mark
    // 1 its curve stays as it is, with mark 2 (its argument values changed)
    // its points go. Computed now, the mark goes.
    const bool waits = m_window.windows.deferCurveUpdates() && eq.status != 0;
    if (waits && eq.status == 1) {
        if (eq.errorFlag == 0)
            eq.updateWord = 1;
        return;
    }
    if (!waits && eq.errorFlag == 0)
        eq.status = 0;
    Pipeline().EvaluateFormula(j);
    if (waits && eq.errorFlag == 0)
        eq.updateWord = 1;
    m_window.state.m_rebuildStrokes = 1;
}

void GraphFormulas::ComputePostponedFormulas()
{
    if (Pipeline().ComputePostponedFormulas())
        m_window.updateAfterDataChange(false);
}

void GraphFormulas::FinishRestore()
{
    GraphViewState& state = m_window.state;
    // A coordinate graph's formulas read the data of its current time: the
    // graph stands on it in the data read before them.
    if (state.m_isTimeGraph == 0) {
        CheckLiveTimeWindow(state, m_window.modelData);
        std::lock_guard<platform::RecursiveLock> guard(m_window.modelData.dataLock());
        FindCurrentStoredTime(state, m_window.modelData);
    }
    CurvePipeline pipeline = Pipeline();
    // The formulas that read the per-graph arrays wait for the pass that
    // follows the arrays once every graph of the project is there, unless
    // that pass only marks them waiting.
    const bool readersLater = m_window.graphsChanged &&
        m_window.settings.Settings(SettingCopy::Project).calcOptions.recalcAfterBuiltInArrays != 0;
    for (int32_t j = 0; j < state.m_curves.formulaCount(); ++j) {
        CompileFormula(j);
        if (pipeline.TakeStoredValues(j))
            continue;
        state.m_curves.formula(j).eqData.status = 0;
        if (!readersLater || !ReadsPerGraphArrays(state.m_curves.formula(j).code))
            EvaluateFormulaCurve(j);
    }
    state.m_suspendDrawing = 0;
    state.m_rebuildStrokes = 1;
    m_window.view.update();
}

void GraphFormulas::InitFormulaCurvePoints()
{
    if (!::InitFormulaCurvePoints(m_window.state))
        return;
    // A table of the plotted points follows the new strokes; one of all
    // data lists the formulas on their own points now.
    m_window.table.RefillIfAllData();
    m_window.view.update();
}

void GraphFormulas::FormulaRecordsChanged()
{
    if (m_window.recordsChanged)
        m_window.recordsChanged();
}

void GraphFormulas::OnCreateFormula()
{
    GraphViewState& state = m_window.state;
    if (state.m_curves.formulaCount() >= GraphViewState::kMaxCurves) {
        RegisterCurveTransferStrings();
        frame::ShowMessageBox(
            platform::languageStrings().get(), m_window.view.window(),
            platform::formatText(platform::loadString(curveString::FormulaLimit), {GraphViewState::kMaxCurves}),
            nullptr, platform::mb::IconStop);
        return;
    }
    state.m_selectedStroke = GraphViewState::kNothingSelected;
    if (m_window.openFormula)
        m_window.openFormula();
}
