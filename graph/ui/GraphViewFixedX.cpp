// "Select f(x=const,t) functions...": the graph's model curves at fixed
// coordinates edited in their dialog and applied after OK.
#include "core/FixedText.h"
#include "core/WindowState.h"
#include "frame/MessageBoxes.h"
#include "frame/ui/MainFrame.h"
#include "graph/FixedXDialogLogic.h"
#include "graph/GraphStrings.h"
#include "graph/ModelFunctionChoice.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/SelectXTimeDialog.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

// Lets the user choose model curves at fixed coordinates for a time graph and applies the choice
// after OK. The dialog edits a FixedXDialogLogic built from the graph's state, and the services
// supply number format, bounds, function list and curve formatting. After OK, logic.Apply changes
// the graph through a pipeline, and then the data table, the current curve and the scaling follow
// in that order. On another kind of graph a message is shown and nothing else happens.
void CGraphView::OnSelectFixedXFunctions()
{
    RegisterGraphStrings();
    if (m_state.m_isTimeGraph == 0) {
        frame::ShowMessageBox(platform::languageStrings().get(), this,
                              platform::loadString(graphString::FixedXOnlyInTimeGraphs), m_state.m_title.c_str(),
                              platform::mb::Ok | platform::mb::IconStop);
        return;
    }
    graph::FixedXDialogLogic logic(m_state, m_modelData);
    CSelectXTimeDialog::Services services;
    services.numberFormat = m_axes.numberFormat();
    services.newXBounds = graph::NewXBounds(m_modelData, m_parts.frame.graphs().sliderState().xLimits);
    services.functionEntries = ModelFunctionEntries(m_modelData, false);
    services.functionChoiceLayout = &m_parts.windows.dialogLayout(DialogLayoutSlot::ModelFunctions);
    services.formatCurve = [this](int32_t stroke) -> std::optional<std::string> {
        // The stroke counts as selected while its format dialog runs, and afterwards the selection
        // is cleared, not restored.
        m_state.m_selectedStroke = stroke;
        const std::optional<graph::CurveFormatOutcome> outcome = m_formats.Format(stroke);
        m_state.m_selectedStroke = GraphViewState::kNothingSelected;
        const std::optional<CurveRef> curve = m_state.m_curves.CurveOfStroke(stroke);
        // A name goes back to the dialog just when formatting was accepted, the name changed and
        // the stroke still belongs to a fixed-coordinate curve.
        if (!outcome || !outcome->nameChanged || !curve || curve->kind != CurveKind::FixedX)
            return std::nullopt;
        return std::string(FixedTextView(m_state.m_curves.modelCurve(curve->index).curve.name));
    };
    CSelectXTimeDialog dialog(logic, m_state, std::move(services),
                              m_parts.windows.dialogLayout(DialogLayoutSlot::FixedXFunctions), this);
    if (dialog.exec() != QDialog::Accepted) {
        // After a cancel, a graph without a legend must not keep a pending request to rebuild one.
        if (m_state.m_hasLegend == 0)
            m_state.m_legendOutdated = 0;
        return;
    }
    CurvePipeline pipeline = Pipeline();
    // Taken before Apply, as the table mode is one of its inputs.
    const graph::FixedXTableMode tableMode = !m_tableLink.table() ? graph::FixedXTableMode::None
        : m_tableLink.ListsAllData()                              ? graph::FixedXTableMode::AllData
                                                                  : graph::FixedXTableMode::PlottedOnly;
    const graph::FixedXOutcome outcome = logic.Apply(m_state, pipeline, tableMode);
    // A table of the plotted points follows the new strokes by itself.
    if (outcome.listChanged && tableMode == graph::FixedXTableMode::AllData)
        m_tableLink.Refill();
    // The table shows the first and the last curve that changed.
    if (outcome.listChanged && outcome.lowestChanged <= outcome.highestChanged)
        m_tableLink.ScrollToCurves({CurveKind::FixedX, outcome.lowestChanged},
                                   {CurveKind::FixedX, outcome.highestChanged});
    m_currentCurve = CurrentCurve();
    RescaleAfterChoice(outcome.scaling);
}
