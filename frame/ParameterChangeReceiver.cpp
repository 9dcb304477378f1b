#include "frame/ParameterChangeReceiver.h"

#include <mutex>

#include "core/ParameterEditor.h"
#include "frame/MessageBoxes.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

namespace frame {

namespace {

namespace text {
constexpr uint32_t Attention = 2052;
constexpr uint32_t FunctionsLostAll = 2461;      // data, plotted functions and programs
constexpr uint32_t FunctionsLostGraphs = 2462;   // data and plotted functions
constexpr uint32_t FunctionsLostPrograms = 2463; // data and programs
constexpr uint32_t FunctionsLostData = 2464;     // data only
constexpr uint32_t InitialConditions = 2465;
constexpr uint32_t VariedParameters = 2550;
constexpr uint32_t DamagedChanges = 3987;
} // namespace text

const platform::StringEntry kEnglish[] = {
    {text::Attention, "Attention!"},
    {text::FunctionsLostAll,
     "The number or meaning of model functions has changed. If those changes are accepted, all model data will be "
     "lost, all plotted model functions will be removed from the graphs, and programs referencing model functions "
     "may stop working or produce meaningless results. Do you want to accept the changes?"},
    {text::FunctionsLostGraphs,
     "The number or meaning of model functions has changed. If those changes are accepted, all model data will be "
     "lost and all plotted model functions will be removed from the graphs. Do you want to accept the changes?"},
    {text::FunctionsLostPrograms,
     "The number or meaning of model functions has changed. If those changes are accepted, all model data will be "
     "lost, and programs referencing model functions may stop working or produce meaningless results. Do you want "
     "to accept the changes?"},
    {text::FunctionsLostData,
     "The number or meaning of model functions has changed. If those changes are accepted, "
     "all model data will be lost. Do you want to accept the changes?"},
    {text::InitialConditions,
     "The model parameters that define the initial conditions of the simulation have changed. If those changes are "
     "accepted, all model data will be lost. Do you want to accept the changes?"},
    {text::VariedParameters,
     "The number or meaning of model parameters has changed. If those changes are accepted, all model parameters "
     "will be removed from the list of varied parameters in the dialog window \"Nonlinear least squares fitting\". "
     "Do you want to accept the changes?"},
    {text::DamagedChanges,
     "The parameter changes received from the parameter editor are damaged (at byte %d). They "
     "are not applied, and the parameter editor is closed."},
};

bool Call(const std::function<bool()>& hook)
{
    return hook && hook();
}

void Run(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

} // namespace

CParameterChangeReceiver::CParameterChangeReceiver(ModelHost& host, ParameterEditor& editor, ParameterChangeHooks hooks)
    : m_host(host)
    , m_editor(editor)
    , m_hooks(std::move(hooks))
{
    static std::once_flag once;
    std::call_once(once, [] { platform::addBuiltInStrings(kEnglish); });
}

void CParameterChangeReceiver::OnCopyData(uint32_t dwData, const std::vector<uint8_t>& data)
{
    const bool closing = dwData == kClosing;
    if (!data.empty()) {
        editor::BlockError error;
        std::optional<editor::ChangeBlock> block = editor::ReadChangeBlock(data, m_host.ParameterChangeShape(), &error);
        if (!block) {
            ShowMessageBox(
                platform::languageStrings().get(), m_hooks.owner,
                platform::formatText(platform::loadString(text::DamagedChanges), {static_cast<long>(error.offset)}),
                nullptr, platform::mb::Ok | platform::mb::IconStop);
            m_editor.CloseParameterEditor();
            return;
        }
        m_lastChangeCode = block->code;
        if (editor::FormOfChangeCode(block->code) == editor::ChangeForm::Keyed)
            ApplyKeyed(*block);
        else if (!editor::IsMeaninglessChangeCode(block->code))
            ReceiveFull(*block, closing);
    }
    if (closing)
        m_editor.Forget();
}

void CParameterChangeReceiver::ApplyKeyed(const editor::ChangeBlock& block)
{
    if (block.code <= 0 && block.code >= -10)
        Run(m_hooks.resetFitting);
    m_host.ApplyKeyedParameterChanges(block, m_renamed);
    if ((!m_renamed.ft.empty() || !m_renamed.fx.empty()) && m_hooks.functionsRenamed)
        m_hooks.functionsRenamed(m_renamed);
    Run(m_hooks.recordsChanged);
}

void CParameterChangeReceiver::ReceiveFull(const editor::ChangeBlock& block, bool closing)
{
    const int32_t code = block.code;
    m_parmDelta = block;
    if (code > 0 || code == -1 || code == -101) {
        const bool data = m_host.model().services.nTimes > 0 || m_host.simulationRunning();
        const bool graphs = code > 0 && Call(m_hooks.modelCurvesShown);
        const bool programs = code > 0 && Call(m_hooks.programsReferenceModelData);
        if (data || graphs || programs) {
            uint32_t question = text::InitialConditions;
            if (code > 0)
                question = graphs ? (programs ? text::FunctionsLostAll : text::FunctionsLostGraphs)
                                  : (programs ? text::FunctionsLostPrograms : text::FunctionsLostData);
            Ask(question, closing, Answer::DeleteData);
        } else if ((code > 0 || code == -101) && Call(m_hooks.fitVariesModelParameters)) {
            Ask(text::VariedParameters, closing, Answer::DeleteData);
        } else {
            ApplyFull();
        }
        return;
    }
    if (Call(m_hooks.fitVariesModelParameters))
        Ask(text::VariedParameters, closing, Answer::KeepData);
    else
        ApplyFullKeepingData();
}

// The editor's sheet is hidden while the question is open. After Apply, Yes
// applies at once and shows the sheet again, No closes the editor; after OK,
// Yes applies once the editor's message is answered.
bool CParameterChangeReceiver::Ask(uint32_t textId, bool closing, Answer answer)
{
    m_editor.Hide();
    const bool yes = ShowMessageBox(platform::languageStrings().get(), m_hooks.owner, platform::loadString(textId),
                                    platform::loadString(text::Attention).c_str(),
                                    platform::mb::YesNo | platform::mb::IconExclamation) == platform::answer::Yes;
    const std::function<void()> apply = [this, answer] {
        if (answer == Answer::DeleteData)
            OnApplyModelParameters();
        else
            OnApplyParametersKeepData();
    };
    if (closing) {
        if (yes && m_hooks.post)
            m_hooks.post(apply);
        return yes;
    }
    if (yes) {
        apply();
        m_editor.Show();
    } else {
        m_parmDelta.reset();
        m_editor.CloseParameterEditor();
    }
    return yes;
}

void CParameterChangeReceiver::OnApplyModelParameters()
{
    if (!m_parmDelta)
        return;
    if (m_host.simulationRunning())
        m_host.StopSimulation(true, false);
    m_host.store().InitModelDataStore(true, true, 0.0, 0.0);
    ApplyFull();
}

void CParameterChangeReceiver::OnApplyParametersKeepData()
{
    if (m_parmDelta)
        ApplyFullKeepingData();
}

void CParameterChangeReceiver::ApplyFull()
{
    const editor::ChangeBlock block = std::move(*m_parmDelta);
    m_parmDelta.reset();
    if (block.code > 0)
        Run(m_hooks.clearModelCurves);
    m_host.ApplyFullParameterChanges(block);
    Run(m_hooks.recompilePrograms);
    if (block.code < 0 && m_hooks.functionsRenamed)
        m_hooks.functionsRenamed(m_renamed);
    if (m_hooks.updateGraphsFromModelData)
        m_hooks.updateGraphsFromModelData(-1, 1, 1, 1);
    m_host.model().services.restartRequest = kRestartParametersChanged;
    Run(m_hooks.resetFitting);
    if (block.code > 0 || block.code == -101)
        Run(m_hooks.clearVariedParameters);
    Run(m_hooks.recordsChanged);
}

void CParameterChangeReceiver::ApplyFullKeepingData()
{
    const editor::ChangeBlock block = std::move(*m_parmDelta);
    m_parmDelta.reset();
    m_host.ApplyFullParameterChanges(block);
    Run(m_hooks.updateCurvesUsingModelData);
    {
        std::lock_guard<platform::RecursiveLock> guard(m_host.dataLock());
        m_host.model().services.restartRequest = kRestartParametersChanged;
    }
    Run(m_hooks.resetFitting);
    Run(m_hooks.clearVariedParameters);
    Run(m_hooks.recordsChanged);
}

} // namespace frame
