// "Select f(x=const,t) functions...": the graph's model curves at fixed
// coordinates edited in their dialog and applied after OK.
#include "core/FixedText.h"
#include "core/WindowState.h"
#include "frame/GraphRegistry.h"
#include "frame/MessageBoxes.h"
#include "graph/CurrentCurve.h"
#include "graph/FixedXDialogLogic.h"
#include "graph/GraphStrings.h"
#include "graph/GraphTableLink.h"
#include "graph/ModelFunctionChoice.h"
#include "graph/ui/GraphAxes.h"
#include "graph/ui/GraphCurveFormats.h"
#include "graph/ui/GraphCurveSet.h"
#include "graph/ui/GraphFormulas.h"
#include "graph/ui/SelectXTimeDialog.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

// Runs the dialog on a logic object that stands between it and the graph: the edited list reaches
// the graph's state through Apply, after OK. The format callback is the exception, as it works
// directly on the graph's strokes while the dialog is still open.
void GraphCurveSet::OnSelectFixedXFunctions()
{
    GraphViewState& state = m_window.state;
    RegisterGraphStrings();
    if (state.m_isTimeGraph == 0) {
        frame::ShowMessageBox(platform::languageStrings().get(), &m_window.view,
                              platform::loadString(graphString::FixedXOnlyInTimeGraphs), state.m_title.c_str(),
                              platform::mb::Ok | platform::mb::IconStop);
        return;
    }
    // The dialog holds on to this object and to the state, and the callback below captures the
    // state by reference. That holds because exec() does not return until the dialog is closed,
    // within the lifetime of both.
    graph::FixedXDialogLogic logic(state, m_window.modelData);
    CSelectXTimeDialog::Services services;
    services.numberFormat = m_window.axes.numberFormat();
    services.newXBounds = graph::NewXBounds(m_window.modelData, m_window.graphs.sliderState().xLimits);
    services.functionEntries = ModelFunctionEntries(m_window.modelData, false);
    services.functionChoiceLayout = &m_window.windows.dialogLayout(DialogLayoutSlot::ModelFunctions);
    // The stroke is made the selected one for the duration of the format dialog and nothing stays
    // selected afterwards. The curve is looked up again once formatting is over, and its name is
    // returned only if it was changed and the stroke is a curve at a fixed coordinate; otherwise
    // the dialog gets no new name.
    services.formatCurve = [this, &state](int32_t stroke) -> std::optional<std::string> {
        state.m_selectedStroke = stroke;
        const std::optional<graph::CurveFormatOutcome> outcome = m_window.formats.Format(stroke);
        state.m_selectedStroke = GraphViewState::kNothingSelected;
        const std::optional<CurveRef> curve = state.m_curves.CurveOfStroke(stroke);
        if (!outcome || !outcome->nameChanged || !curve || curve->kind != CurveKind::FixedX)
            return std::nullopt;
        return std::string(FixedTextView(state.m_curves.modelCurve(curve->index).curve.name));
    };
    CSelectXTimeDialog dialog(logic, state, std::move(services),
                              m_window.windows.dialogLayout(DialogLayoutSlot::FixedXFunctions), &m_window.view);
    if (dialog.exec() != QDialog::Accepted) {
        // After Cancel, a graph without a legend window has nothing to rebuild, so the mark is
        // cleared; with a legend the mark is kept.
        if (state.m_hasLegend == 0)
            state.m_legendOutdated = 0;
        return;
    }
    CurvePipeline pipeline = m_window.formulas.Pipeline();
    const graph::FixedXTableMode tableMode = !m_window.table.table() ? graph::FixedXTableMode::None
        : m_window.table.ListsAllData()                              ? graph::FixedXTableMode::AllData
                                                                     : graph::FixedXTableMode::PlottedOnly;
    // The table mode is settled before this call because Apply needs it while it changes the
    // curves. Afterwards a table of all data is refilled first and scrolled second, so that the
    // rows scrolled to are those of the new list. A lowest number above the highest means an empty
    // range, and no scrolling takes place.
    const graph::FixedXOutcome outcome = logic.Apply(state, pipeline, tableMode);
    // A table of the plotted points follows the new strokes by itself.
    if (outcome.listChanged && tableMode == graph::FixedXTableMode::AllData)
        m_window.table.Refill();
    // The table shows the first and the last curve that changed.
    if (outcome.listChanged && outcome.lowestChanged <= outcome.highestChanged)
        m_window.table.ScrollToCurves({CurveKind::FixedX, outcome.lowestChanged},
                                      {CurveKind::FixedX, outcome.highestChanged});
    // The former current curve may have been removed or renumbered by the new list, so it is
    // dropped before the axes are rescaled.
    m_window.currentCurve = CurrentCurve();
    RescaleAfterChoice(outcome.scaling);
}
