/*
 * Builds the text of an analysis report from its frame and body, and finds the time note for
 * curves that show a single moment. A caller puts the result of TimeSuffix into the frame that
 * FramedReport later prints.
 */
#include "analysis/ReportFrame.h"

#include "analysis/AnalysisStrings.h"
#include "formula/NumericRoutines.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

namespace analysis {

std::string TimeSuffix(const GraphViewState& graph, GraphModelData& data, CurveRef curve)
{
    if (graph.m_isTimeGraph != 0)
        return {};
    const auto storedTime = [&]() -> std::string {
        const int32_t t = graph.m_currentTimeIndex;
        // An index outside the stored times gives an empty suffix instead of a read past the
        // array.
        if (t < 0 || t >= data.TimeCount())
            return {};
        return platform::formatText(" (t = %-.6g)", {data.Times()[t]});
    };
    if (curve.kind == CurveKind::ModelFunction)
        return storedTime();
    if (curve.kind != CurveKind::Formula)
        return {};
    const FormulaCurve& formula = graph.m_curves.formula(curve.index);
    const formula::OPDATA& code = formula.code;
    const bool onLayerNodes = formula.eqData.ownPointCount <= 0 && formula.xLink >= 0;
    // Tested before the f(t) and time flags, so a formula that uses both kinds of data shows the
    // stored time.
    if (code.usesFx != 0 || onLayerNodes)
        return storedTime();
    if (code.usesFt != 0 || code.usesT != 0)
        return platform::formatText(" (t = %-.6g)", {graph.m_currentTime});
    return {};
}

std::string FramedReport(const ReportFrame& frame, std::string_view body)
{
    using namespace analysisString;
    using platform::formatText;
    using platform::loadString;
    RegisterAnalysisStrings();
    std::string text = ReportHeaderLine(frame.time) +
        formatText(loadString(GraphAndCurveLines), {frame.graphTitle, frame.curveName, frame.timeSuffix});
    // Compared as printed: with a format of two decimals a multiplier of 1.001 counts as 1 and
    // gets no line.
    if (formula::PrintedValue(frame.xMultiplier, frame.xFormat) != 1)
        text += formatText(loadString(XMultiplierLine), {frame.xMultiplier});
    if (formula::PrintedValue(frame.yMultiplier, frame.yFormat) != 1)
        text += formatText(loadString(YMultiplierLine), {frame.yMultiplier});
    text += body;
    text += ReportClosingLine();
    return text;
}

} // namespace analysis
