/*
 * Lets the user edit an annotation's font, colour, border or anchoring through one shared dialog.
 * Each entry point checks that its target exists, turns the record into AnnotationOptions and
 * passes them to Run, which yields nothing on Cancel, so a cancelled dialog changes no record.
 * After OK the values go back into the graph's state. Where an annotation is anchored, its new
 * anchor types must be stored before its offsets are measured again.
 */
#include "graph/ui/GraphAnnotationOptions.h"

#include "frame/CmdTarget.h"
#include "frame/GraphRegistry.h"
#include "graph/AnnotationGroup.h"
#include "graph/GraphCommands.h"
#include "graph/GraphLines.h"
#include "graph/GraphViewState.h"
#include "graph/LegendModel.h"
#include "graph/TextLabels.h"
#include "graph/TimeMarker.h"
#include "graph/ui/GraphLabels.h"
#include "graph/ui/GraphLegend.h"
#include "graph/ui/Legend.h"
#include "graph/ui/OptionsDialog.h"

#include <QWidget>

using graph::AnnotationOptions;
using graph::OptionsKind;

namespace {

// Turns a position and size into edges: x 10 with width 30 gives left 10 and right 40.
PixelRect boxOf(int x, int y, int width, int height)
{
    return {x, y, x + width, y + height};
}

// Offsets measured again at the annotation's place with its (new) types.
template <typename Record> void measureAnchors(Record& r, const AnchorGeometry& geometry, int width, int height)
{
    // The pixel position stays as it is and only the offsets are recomputed, so a new reference
    // type does not move the annotation. The types and values must already be stored in the
    // record, since both calls read them.
    r.xOffset = PixelToAnchorX(geometry, r.x, width, r.xReferenceType, r.xValue);
    r.yOffset = PixelToAnchorY(geometry, r.y, height, r.yReferenceType, r.yValue);
}

} // namespace

GraphAnnotationOptions::GraphAnnotationOptions(Window window)
    : m_window(std::move(window))
{
}

void GraphAnnotationOptions::RegisterCommands(frame::CCmdTarget& commands)
{
    commands.OnCommand(graphCmd::LegendOptions, [this] { OnLegendOptions(); });
    // The group command is enabled only while a selection exists. The legend command above has no
    // such handler and instead returns early when there is no legend window.
    commands.OnCommand(
        graphCmd::ObjectGroupPosition, [this] { OnObjectGroupPosition(); },
        [this](frame::CCmdUI& ui) { ui.Enable(m_window.selection.exists()); });
}

std::optional<AnnotationOptions> GraphAnnotationOptions::Run(OptionsKind kind, const AnnotationOptions& values,
                                                             const PixelRect& box)
{
    const GraphViewState& state = m_window.state;
    COptionsDialog dialog(kind, values, m_window.geometry(), box, state.m_xAxis.multiplier, state.m_yAxis.multiplier,
                          m_window.numberFormat(), m_window.tables(), &m_window.view);
    // A runner that has been set replaces the modal loop entirely. In both cases the results are
    // read from the dialog object afterwards, so a runner answers by changing the dialog and
    // returning true.
    const bool accepted = m_runDialog ? m_runDialog(dialog) : dialog.exec() == QDialog::Accepted;
    if (!accepted)
        return std::nullopt;
    return dialog.values();
}

void GraphAnnotationOptions::OnLabelOptions(int32_t index)
{
    // An index without a text box ends here, before the label's record is read.
    if (!m_window.labels.textBox(index))
        return;
    // This is a copy, not a reference: RepositionLabel below needs the record as it was before the
    // new options were stored.
    const LABELRECORD old = m_window.labels.labelRecord(index);
    const std::optional<AnnotationOptions> chosen =
        Run(OptionsKind::TextLabel, graph::OptionsOfLabel(old), boxOf(old.x, old.y, old.width, old.height));
    if (!chosen)
        return;
    m_window.selection.Clear();
    graph::StoreLabelOptions(*chosen, m_window.state.m_labelRecords[static_cast<size_t>(index)]);
    m_window.labels.RepositionLabel(index, old);
}

void GraphAnnotationOptions::OnLegendOptions()
{
    CLegend* legend = m_window.legend.window();
    if (!legend)
        return;
    const LegendFont& font = legend->font();
    const LegendPosition& position = legend->position();
    AnnotationOptions values;
    values.face = font.face;
    values.size = font.size;
    values.bold = font.bold;
    values.italic = font.italic;
    values.underline = font.underline;
    values.color = font.textColor;
    values.border = font.border;
    values.showCurveIds = m_window.state.m_showCurveIdsInLegend;
    values.x = position.xAnchor;
    values.y = position.yAnchor;
    const std::optional<AnnotationOptions> chosen =
        Run(OptionsKind::Legend, values, boxOf(position.x, position.y, position.width, position.height));
    if (!chosen)
        return;
    const LegendFont newFont{chosen->face,      chosen->size,  chosen->bold,  chosen->italic,
                             chosen->underline, chosen->color, chosen->border};
    // The font goes to two places, the graph's state here and the live legend window through
    // SetFont below. Leaving out either would let them disagree.
    StoreLegendFont(newFont, m_window.state);
    m_window.state.m_showCurveIdsInLegend = chosen->showCurveIds;
    legend->SetFont(newFont);
    LegendPosition& p = legend->position();
    // MeasureAnchors runs on the legend's position once both chosen types are in place, so these
    // assignments have to stay ahead of it.
    p.xTypeChosen = chosen->x.type;
    p.yTypeChosen = chosen->y.type;
    p.MeasureAnchors(m_window.geometry());
    m_window.selection.Clear();
    // The legend is marked outdated before Rebuild is called, after font, curve id setting and
    // anchors have all been updated.
    m_window.state.m_legendOutdated = 1;
    m_window.legend.Rebuild();
}

void GraphAnnotationOptions::OnObjectGroupPosition()
{
    if (!m_window.selection.exists())
        return;
    // The dialog starts from default options, not from those of a member, and its box is the
    // rectangle around the whole group.
    const std::optional<AnnotationOptions> chosen =
        Run(OptionsKind::ObjectGroup, AnnotationOptions{}, m_window.selection.rect());
    if (!chosen)
        return;
    // Fetched once after the dialog has closed, so all members are measured against the same
    // geometry.
    const AnchorGeometry geometry = m_window.geometry();
    // Generic because label and line records are different types that share these four field
    // names.
    const auto anchorTo = [&chosen](auto& r) {
        r.xReferenceType = chosen->x.type;
        r.xValue = chosen->x.value;
        r.yReferenceType = chosen->y.type;
        r.yValue = chosen->y.value;
    };
    // Indices that no longer fit the record list are skipped, and the rest of the group is still
    // changed.
    for (int32_t index : m_window.selection.labels()) {
        if (index < 0 || index >= std::ssize(m_window.state.m_labelRecords))
            continue;
        LABELRECORD& r = m_window.state.m_labelRecords[static_cast<size_t>(index)];
        anchorTo(r);
        measureAnchors(r, geometry, r.width, r.height);
    }
    for (int32_t index : m_window.selection.lines()) {
        if (index < 0 || index >= std::ssize(m_window.state.m_freeLineRecords))
            continue;
        LINERECORD& r = m_window.state.m_freeLineRecords[static_cast<size_t>(index)].record;
        anchorTo(r);
        measureAnchors(r, geometry, r.width, r.height);
    }
    // Cleared only after both loops, because they walk the selection's own lists.
    m_window.selection.Clear();
    m_window.view.update();
}

bool GraphAnnotationOptions::EditFreeLineOptions(int32_t index)
{
    if (index < 0 || index >= std::ssize(m_window.state.m_freeLineRecords))
        return false;
    const LINERECORD& line = m_window.state.m_freeLineRecords[static_cast<size_t>(index)].record;
    const std::optional<AnnotationOptions> chosen =
        Run(OptionsKind::FreeLine, graph::OptionsOfFreeLine(line), boxOf(line.x, line.y, line.width, line.height));
    if (!chosen)
        return false;
    LINERECORD& r = m_window.state.m_freeLineRecords[static_cast<size_t>(index)].record;
    graph::StoreFreeLineOptions(*chosen, r);
    // Measured after the store, so the offsets belong to the types just chosen.
    measureAnchors(r, m_window.geometry(), r.width, r.height);
    m_window.selection.Clear();
    return true;
}

bool GraphAnnotationOptions::EditStraightLineOptions(int32_t index)
{
    if (index < 0 || index >= std::ssize(m_window.state.m_straightLineRecords))
        return false;
    StraightLineRecord& line = m_window.state.m_straightLineRecords[static_cast<size_t>(index)];
    // A straight line passes an empty box and has no offsets measured afterwards, unlike the
    // free-form line above.
    const std::optional<AnnotationOptions> chosen =
        Run(OptionsKind::StraightLine, graph::OptionsOfStraightLine(line), {});
    if (!chosen)
        return false;
    graph::StoreStraightLineOptions(*chosen, line);
    // The markers shown later take the current-time marker's new pen.
    if (line.kind == kTimeMarkerKind)
        m_window.setTimeMarkerFormat({line.color, line.width, line.style});
    return true;
}
