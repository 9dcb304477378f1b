#include "app/CurveCommands.h"

#include "core/GraphApp.h"
#include "formula/ArrayData.h"
#include "formula/Opcodes.h"
#include "frame/CommandIds.h"
#include "frame/MessageBoxes.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/ScaleBar.h"
#include "graph/FormulaArrayRows.h"
#include "graph/ui/GraphCurveTargets.h"
#include "graph/ui/GraphView.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QThread>

#include <algorithm>
#include <mutex>

namespace {

constexpr uint32_t kUpdateCurvesOfProgram = 2763;
constexpr uint32_t kUpdateCurvesOfPrograms = 2764;
const platform::StringEntry kEnglish[] = {
    {kUpdateCurvesOfProgram, "Do you want to update the curves that depend on the modified program?"},
    {kUpdateCurvesOfPrograms, "Do you want to update the curves that depend on the modified programs?"},
};

// The arrays whose entries per graph are tables of rows, in the order of
// CCurveCommands::m_rows.
constexpr std::array<int, 4> kRowArrays = {formula::ArrXC, formula::ArrFC, formula::ArrXF, formula::ArrFA};

int rowSlot(int which)
{
    const auto found = std::find(kRowArrays.begin(), kRowArrays.end(), which);
    return found == kRowArrays.end() ? -1 : static_cast<int>(found - kRowArrays.begin());
}

} // namespace

CCurveCommands::CCurveCommands(CGraphApp& app)
    : m_app(app)
    , m_perGraphArrays(app.workspace().userArrays())
    , m_project(app.formulas(), app.workspace(), app.host(), app.settings())
{
    static std::once_flag once;
    std::call_once(once, [] { platform::addBuiltInStrings(kEnglish); });
}

CCurveCommands::~CCurveCommands() = default;

void CCurveCommands::Connect(frame::CMainFrame& frame)
{
    m_frame = &frame;
    m_graphs = std::make_unique<GraphCurveTargets>(frame);
    m_updates = std::make_unique<CurveUpdates>(m_app.windows(), m_project, *m_graphs);
    m_project.setUpdateQuestion([owner = &frame](int curves) {
        const uint32_t text = curves > 1 ? kUpdateCurvesOfPrograms : kUpdateCurvesOfProgram;
        return frame::ShowMessageBox(platform::languageStrings().get(), owner, platform::loadString(text), nullptr,
                                     platform::mb::YesNo | platform::mb::IconQuestion) == platform::answer::Yes;
    });
    m_app.formulas().setGraphArrayRefresh(
        [this](formula::ARRAYDATA& array, int i, int j) { RefreshGraphArray(array, i, j); });
    // Free curves are found anew at every read, never through addresses kept
    // across a change of the graph's curves.
    m_app.formulas().setFreeCurveSource([this](const formula::FormulaGraph* graph, int curve) {
        const CGraphView* view = GraphOf(graph);
        return view ? view->formulas().freeCurveData(curve) : formula::FreeCurveData{};
    });
    // The Break dialog may be waited out on the fitting worker: the slider is
    // stopped on its own thread.
    m_app.formulas().setAnimationStop([bar = &frame.scaleBar()] {
        QMetaObject::invokeMethod(bar, [bar] {
            if (bar->animating())
                bar->StopAnimation();
        });
    });
    // Formulas the graphs asked for while a job's Break dialog was open are
    // computed once the code that waited for that job has returned.
    m_app.formulas().setPostponedFormulasDue([this] {
        QMetaObject::invokeMethod(
            m_frame,
            [this] {
                if (m_frame)
                    for (CGraphView* graph : GraphViewsOf(m_frame->graphs()))
                        graph->formulas().ComputePostponedFormulas();
            },
            Qt::QueuedConnection);
    });
    // A formula computed within a long step (opening a project) is waited for
    // through the frame's one pump, and a close of the program stops it. The
    // fitting worker's jobs wait as they always do.
    m_app.formulas().setLongStepWait([&frame] { return frame.PumpLongStep(); },
                                     [&frame] {
                                         return QThread::currentThread() == frame.thread() && frame.longStepRunning() &&
                                             frame.closeWanted();
                                     });
}

void CCurveCommands::Disconnect()
{
    m_app.formulas().setPostponedFormulasDue({});
    m_project.setUpdateQuestion({});
    m_app.formulas().setGraphArrayRefresh({});
    m_app.formulas().setFreeCurveSource({});
    m_app.formulas().setAnimationStop({});
    m_app.formulas().setLongStepWait({}, {});
    m_updates.reset();
    m_graphs.reset();
    m_frame = nullptr;
    // A queued computation went with the frame.
    m_readersQueued = false;
}

void CCurveCommands::Register(frame::CCmdTarget& target)
{
    target.OnCommand(cmd::UpdateAllGraphs, [this] {
        if (m_updates)
            m_updates->OnUpdateAllGraphs();
    });
    target.OnCommand(cmd::UpdateFormulaCurves, [this] {
        if (m_updates)
            m_updates->OnUpdateFormulaCurves();
    });
}

void CCurveCommands::FormulaComputed(int graph, int formula, bool newState)
{
    if (!m_frame || !m_updates || !m_updates->FollowComputedFormula(graph, formula, newState) || m_readersQueued)
        return;
    m_readersQueued = true;
    QMetaObject::invokeMethod(
        m_frame,
        [this] {
            m_readersQueued = false;
            // A fit computes its formulas on its own thread meanwhile: the
            // readers keep their marks, and the fit's end hands its curves on.
            if (m_updates)
                m_updates->FinishHandingOn(!m_app.host().fitRunning());
        },
        Qt::QueuedConnection);
}

void CCurveCommands::OnGraphsChanged()
{
    if (!m_frame || !m_updates)
        return;
    PublishGraphArrays();
    m_updates->UpdateCurvesUsingArray(-1);
}

void CCurveCommands::PublishGraphArrays()
{
    if (!m_frame)
        return;
    const int graphs = WindowNumberCount();
    m_perGraphArrays.ResizePerGraphBuiltinArrays(graphs);
    for (auto& rows : m_rows)
        rows.resize(static_cast<size_t>(std::max(graphs, 0)));
    UserArrays& arrays = m_app.workspace().userArrays();
    for (int which : kRowArrays)
        arrays.arrays[static_cast<size_t>(arrays.count + which)].extents[1] =
            static_cast<uint32_t>(WidestRowCount(which));
    for (int g = 0; g < graphs; ++g) {
        if (auto* view = dynamic_cast<CGraphView*>(m_frame->GraphView(g))) {
            m_perGraphArrays.graphCount(formula::ArrNF, g) = view->curves().formulaCount();
            m_perGraphArrays.graphCount(formula::ArrNFC, g) = view->curves().freeCurveCount();
            std::lock_guard<platform::RecursiveLock> guard(view->modelData().dataLock());
            for (int which : kRowArrays)
                PublishRows(which, g, *view);
        }
    }
}

int CCurveCommands::WindowNumberCount() const
{
    return static_cast<int>(m_frame->graphs().views().size());
}

int CCurveCommands::WidestRowCount(int which) const
{
    int widest = 0;
    for (int g = 0; g < WindowNumberCount(); ++g) {
        if (auto* view = dynamic_cast<CGraphView*>(m_frame->GraphView(g))) {
            CurvePipeline pipeline = view->Pipeline();
            widest = std::max(widest, CurveRowCount(pipeline, which));
        }
    }
    return widest;
}

CGraphView* CCurveCommands::GraphOf(const formula::FormulaGraph* graph) const
{
    if (!m_frame || !graph)
        return nullptr;
    for (int g = 0; g < WindowNumberCount(); ++g)
        if (auto* view = dynamic_cast<CGraphView*>(m_frame->GraphView(g));
            view && &view->formulas().formulaGraph() == graph)
            return view;
    return nullptr;
}

void CCurveCommands::PublishRows(int which, int i, CGraphView& view)
{
    std::vector<void*>& rows = m_rows[static_cast<size_t>(rowSlot(which))][static_cast<size_t>(i)];
    CurvePipeline pipeline = view.Pipeline();
    FillFormulaRows(pipeline, which, WidestRowCount(which), rows);
    m_perGraphArrays.graphTable(which, i) = rows.empty() ? nullptr : rows.data();
}

void CCurveCommands::RefreshGraphArray(formula::ARRAYDATA& array, int i, int j)
{
    const int which = array.builtInNumber - 1;
    if (rowSlot(which) < 0)
        return;
    if (!m_frame || i < 0 || i >= WindowNumberCount() || static_cast<size_t>(i) >= m_rows[0].size())
        return;
    auto* view = dynamic_cast<CGraphView*>(m_frame->GraphView(i));
    if (!view)
        return;
    array.extents[1] = static_cast<uint32_t>(WidestRowCount(which));
    PublishRows(which, i, *view);
    // Formulas run on the calculation worker while the thread that started
    // them holds the data lock for them: taking it here would deadlock.
    CurvePipeline pipeline = view->Pipeline();
    DescribeFormulaRow(pipeline, j, array);
}
