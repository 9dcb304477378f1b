#pragma once
// The main frame's side of the parameter editor's messages: the change block
// of Apply and OK read against the model as it is and applied, after the
// questions where model data, plotted model functions or the fitting's
// varied parameters would be lost; and the editor forgotten after its OK or
// Cancel. A change block that does not fit the model is not applied at all,
// and the editor that sent it is closed.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "blocks/ChangeBlock.h"
#include "core/ModelHost.h"

class ParameterEditor;

namespace frame {

// What the receiver asks of the rest of the program. An empty hook does
// nothing (or answers no): graphs, programs and the fitting join here as
// their windows come into the program.
struct ParameterChangeHooks {
    std::function<bool()> modelCurvesShown;           // a graph shows model-function curves
    std::function<bool()> programsReferenceModelData; // a program reads model data
    std::function<bool()> fitVariesModelParameters;   // the fitting varies a model parameter
    std::function<void()> resetFitting;
    std::function<void()> clearVariedParameters;
    std::function<void()> clearModelCurves;
    std::function<void()> recompilePrograms;
    // Recomputes the formula curves that read model data.
    std::function<void()> updateCurvesUsingModelData;
    // Legends, data tables and fixed-x curves of the renamed functions.
    std::function<void(const RenamedFunctions&)> functionsRenamed;
    // The windows that list the model's records (the formula tools' sets of
    // a layer's nodes), after any change the editor applied.
    std::function<void()> recordsChanged;
    // Recomputes the graphs from the model data store (CMainFrame::UpdateGraphsFromModelData).
    std::function<void(int first, int mode, int rescale, int tables)> updateGraphsFromModelData;
    // Runs `work` once the current message has been answered.
    std::function<void(std::function<void()> work)> post;
    // The owner of the questions.
    void* owner = nullptr;
};

class CParameterChangeReceiver {
public:
    static constexpr uint32_t kClosing = 2; // dwData of the editor's OK and close notice

    CParameterChangeReceiver(ModelHost& host, ParameterEditor& editor, ParameterChangeHooks hooks);

    // A message of the accepted editor.
    void OnCopyData(uint32_t dwData, const std::vector<uint8_t>& data);
    // The answers to the questions (commands 1067 and 1335): the kept full
    // change applied with the model data deleted, or kept.
    void OnApplyModelParameters();
    void OnApplyParametersKeepData();

    int32_t m_lastChangeCode = 0;

private:
    enum class Answer { DeleteData, KeepData };
    void ApplyKeyed(const editor::ChangeBlock& block);
    void ReceiveFull(const editor::ChangeBlock& block, bool closing);
    bool Ask(uint32_t textId, bool closing, Answer answer);
    void ApplyFull();
    void ApplyFullKeepingData();

    ModelHost& m_host;
    ParameterEditor& m_editor;
    ParameterChangeHooks m_hooks;
    std::optional<editor::ChangeBlock> m_parmDelta; // the kept full change
    RenamedFunctions m_renamed;
};

} // namespace frame
