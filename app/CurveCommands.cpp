#include "app/CurveCommands.h"

#include "core/GraphApp.h"
#include "frame/CommandIds.h"
#include "frame/MessageBoxes.h"
#include "frame/ui/MainFrame.h"
#include "graph/ui/GraphCurveTargets.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <mutex>

namespace {

constexpr uint32_t kUpdateCurvesOfProgram = 2763;
constexpr uint32_t kUpdateCurvesOfPrograms = 2764;
const platform::StringEntry kEnglish[] = {
    {kUpdateCurvesOfProgram, "Do you want to update the curves that depend on the modified program?"},
    {kUpdateCurvesOfPrograms, "Do you want to update the curves that depend on the modified programs?"},
};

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
}

void CCurveCommands::Disconnect()
{
    m_project.setUpdateQuestion({});
    m_updates.reset();
    m_graphs.reset();
    m_frame = nullptr;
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

void CCurveCommands::OnGraphsChanged()
{
    if (!m_frame || !m_updates)
        return;
    m_perGraphArrays.ResizePerGraphBuiltinArrays(m_frame->m_graphCount);
    m_updates->UpdateCurvesUsingArray(-1);
}
