// CProgramDoc: a formula's argument values, and what the programming tools
// window reaches of the document.
#include "program/ui/ProgramDoc.h"

#include "core/ModelHost.h"
#include "frame/MessageBoxes.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/TextBuffer.h"
#include "graph/CurveRelink.h"
#include "graph/FunctionList.h"
#include "graph/HostGraphModelData.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/ListDlg.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "program/ArgumentValues.h"
#include "program/ui/ProgramDocHost.h"

#include <algorithm>
#include <mutex>

namespace {

// The document's range states are the resolution's modes.
static_assert(program::RangeFromAxis == 0 && program::RangeKept == 1 && program::RangeFromLinked == 2);

program::ArgumentData DataOf(const std::vector<double>& values)
{
    if (values.empty())
        return {};
    return {static_cast<int>(values.size()), values.front(), values.back()};
}

} // namespace

std::string CProgramDoc::toolsTitle() const
{
    return GetTitle();
}

std::string CProgramDoc::toolsStatus() const
{
    // The tools' message line stays empty while the program is new or
    // edited, as the title's update leaves it, whatever the status bar
    // shows of the last compile.
    if (m_isNew || edited())
        return {};
    return m_statusText;
}

const CurveSet* CProgramDoc::formulaCurves() const
{
    return isFormula() && m_pGraphView ? &m_pGraphView->curves() : nullptr;
}

bool CProgramDoc::inTimeGraph() const
{
    return m_pGraphView && m_pGraphView->isTimeGraph();
}

int CProgramDoc::ownXDataset() const
{
    if (!isFormula() || !m_pGraphView || tools::SourceOf(m_eqData) != tools::ArgumentSource::IndependentSet)
        return -1;
    return m_pGraphView->formulas().ownXDataset(m_formulaIndex);
}

tools::SystemSets CProgramDoc::systemSets() const
{
    tools::SystemSets sets;
    const ModelHost& host = m_host.parts().host;
    sets.timeGraph = inTimeGraph();
    sets.modelFunctions = host.store().ftTotal() + host.store().fxTotal() > 0;
    if (!sets.timeGraph)
        for (int i = 0; i < host.model().nRecords && i < kModelRecordCount; ++i)
            sets.layerNames.emplace_back(host.model().records[i].name);
    return sets;
}

std::vector<double> CProgramDoc::LinkedValues() const
{
    if (!m_pGraphView)
        return {};
    const CGraphView& graph = *m_pGraphView;
    const int32_t link = m_eqData.modelLink;
    if (link < 0)
        return ~link < graph.curves().xDatasetCount() ? graph.curves().xDataset(~link).values : std::vector<double>();
    GraphModelData& data = m_pGraphView->modelData();
    if (graph.isTimeGraph())
        return std::vector<double>(data.Times(), data.Times() + data.TimeCount());
    const int32_t timeIndex = graph.state().m_currentTimeIndex;
    if (timeIndex < 0)
        return {};
    const formula::NodeProfileData grid = data.Grid(link, timeIndex);
    std::vector<double> values;
    for (int32_t i = 0; i < grid.nodeCount; ++i)
        values.push_back(grid.nodesDouble ? grid.nodesDouble[i] : static_cast<double>(grid.nodesFloat[i]));
    return values;
}

void CProgramDoc::ResolveArgumentRange()
{
    if (!isFormula() || !m_pGraphView)
        return;
    CGraphView& graph = *m_pGraphView;
    program::ArgumentSource source;
    source.pointCount = m_eqData.ownPointCount;
    source.setCount = m_eqData.xDatasetLink;
    source.mode = m_arguments.rangeState;
    source.linkUnset = m_linkUnset != 0;
    source.axisMin = graph.xLimits().min;
    source.axisMax = graph.xLimits().max;
    {
        std::lock_guard<platform::RecursiveLock> guard(graph.modelData().dataLock());
        source.linked = DataOf(LinkedValues());
        const int32_t own = graph.formulas().ownXDataset(m_formulaIndex);
        if (own >= 0)
            source.own = DataOf(graph.curves().xDataset(own).values);
    }
    const program::ArgumentRange range =
        program::ResolveArgumentRange(source, {m_arguments.n, m_arguments.xMin, m_arguments.xMax});
    m_arguments.n = range.n;
    m_arguments.xMin = range.xMin;
    m_arguments.xMax = range.xMax;
}

void CProgramDoc::LeaveModelLink(int level)
{
    if (!isFormula() || !m_pGraphView)
        return;
    const std::optional<program::ArgumentRangeMode> mode =
        program::IndependentSetForModelLink(m_eqData, m_arguments.rangeState, m_arguments.n, level);
    if (!mode)
        return;
    // The set is still to be made: resolving keeps its count and range
    // until then.
    m_linkUnset = 1;
    m_arguments.rangeState = *mode;
    ResolveArgumentRange();
    m_eqData.xDatasetLink = std::max(m_arguments.n, 0);
    m_arguments.rangeState = program::RangeKept;
    MarkArgumentsChanged();
    m_host.ArgumentSourceChanged(*this);
}

void CProgramDoc::MarkArgumentsChanged()
{
    m_modified = 1;
    UpdateTitle();
}

void CProgramDoc::LoadArgumentFields()
{
    m_arguments = {};
    m_arguments.rangeState = program::RangeKept;
    // The record's X dataset reference follows the graph's link while the
    // formula uses an X dataset: datasets that went moved it.
    const CurveSet& curves = m_pGraphView->curves();
    if (tools::SourceOf(m_eqData) == tools::ArgumentSource::XDataset && m_formulaIndex >= 0 &&
        m_formulaIndex < curves.formulaCount())
        m_eqData.modelLink = curves.formula(m_formulaIndex).xLink;
    m_linkUnset = m_rangeIncomplete = m_eqData.ownPointCount <= 0 && m_eqData.xDatasetLink == 0 ? 1 : 0;
    ResolveArgumentRange();
}

bool CProgramDoc::ApplyArgumentValues()
{
    CGraphView& graph = *m_pGraphView;
    const bool changed = m_modified || m_signatureChanged || edited() || m_isNew || m_linkUnset || m_rangeIncomplete;
    const tools::ArgumentSource source = tools::SourceOf(m_eqData);
    if (source == tools::ArgumentSource::IndependentSet && changed && m_arguments.rangeState != program::RangeKept) {
        ResolveArgumentRange();
        m_eqData.xDatasetLink = std::abs(m_arguments.n);
    }
    // A linked set is checked on the data it names now: the model's times
    // before a run, or an X dataset that was emptied, hold no points.
    if (source == tools::ArgumentSource::XDataset)
        ResolveArgumentRange();
    int n = m_arguments.n;
    double low = m_arguments.xMin, high = m_arguments.xMax;
    if (source == tools::ArgumentSource::AxisRange) {
        n = m_eqData.ownPointCount;
        low = graph.xLimits().min;
        high = graph.xLimits().max;
    }
    // A range still to be entered in the tools window of the active program
    // window must not have an empty field.
    const frame::CMainFrame* mainFrame = m_host.mainFrame();
    const bool active = mainFrame && mainFrame->activeProgramDocument() == this;
    const ProgramDocHost::EmptyRangeFields empty =
        active && m_rangeIncomplete ? m_host.emptyRangeFields(*this) : ProgramDocHost::EmptyRangeFields{};
    if (const uint32_t refusal =
            program::ArgumentRangeRefusal(n, low, high, graph.isTimeGraph(), empty.minimum, empty.maximum)) {
        // The tools that hold the field at fault own the message, so that
        // answering it returns to them.
        QWidget* tools = active ? m_host.ShowToolsForRefusal(*this) : nullptr;
        frame::ShowMessageBox(platform::languageStrings().get(), tools ? tools : m_host.windowOf(*this),
                              platform::loadString(refusal), m_eqData.name.c_str(),
                              platform::mb::Ok | platform::mb::IconStop);
        m_calcRefused = 1;
        if (tools)
            m_host.FocusArgumentFieldAtFault(*this, refusal, source);
        return false;
    }
    // The stored record takes the argument values.
    formula::EQDATA& stored = graph.formulas().formulaRecord(m_formulaIndex);
    stored.takeArgumentSource(m_eqData);
    switch (source) {
    case tools::ArgumentSource::AxisRange: graph.formulas().UseOwnGrid(m_formulaIndex); break;
    case tools::ArgumentSource::IndependentSet: {
        // A set whose range the user entered, or that is still to be made,
        // is made anew; the values of a linked set are taken as they are.
        const bool linked = m_arguments.rangeState == program::RangeFromLinked;
        const bool rebuild = linked || m_arguments.rangeState == program::RangeFromAxis || m_arguments.rangeEdited ||
            m_linkUnset || graph.formulas().ownXDataset(m_formulaIndex) < 0;
        if (rebuild) {
            std::vector<double> values;
            if (linked) {
                std::lock_guard<platform::RecursiveLock> guard(graph.modelData().dataLock());
                values = LinkedValues();
            } else {
                values = program::IndependentSet(n, low, high);
            }
            graph.formulas().SetOwnXDataset(m_formulaIndex, std::move(values),
                                            linked ? m_eqData.modelLink : kNoRelinkSource);
        }
        break;
    }
    case tools::ArgumentSource::XDataset: graph.formulas().LinkFormula(m_formulaIndex, m_eqData.modelLink); break;
    }
    m_arguments.rangeState = program::RangeKept;
    m_arguments.rangeEdited = false;
    m_linkUnset = m_rangeIncomplete = 0;
    return true;
}

void CProgramDoc::InsertReference(int kind)
{
    std::vector<std::string> names;
    if (kind == 3) {
        if (!m_pGraphView)
            return;
        for (const FreeCurve& curve : m_pGraphView->curves().freeCurves())
            names.push_back(curve.name);
    } else {
        HostGraphModelData model(m_host.parts().host);
        const int count = kind == 1 ? model.FtTotal() : model.FxTotal();
        for (int i = 0; i < count; ++i)
            names.push_back(kind == 1 ? model.FtName(i) : model.FxName(i));
    }
    const int row = CListDlg::Choose(FunctionListOf(kind, names), m_host.parts().windows, m_host.windowOf(*this));
    if (row >= 0) {
        const std::string reference = FunctionReference(kind, row);
        InsertAtCaret(reference, std::min(caretColumn() + static_cast<int>(reference.size()), 255));
    }
    FocusFrame();
}
