// The annotation options dialog on the labels, the legend, the object group
// and the lines of a graph view, and the results written back.
#include "graph/GraphLines.h"
#include "graph/ui/GraphView.h"

#include "frame/ui/MainFrame.h"
#include "graph/GraphCommands.h"
#include "graph/LegendModel.h"
#include "graph/TextLabels.h"
#include "graph/TimeMarker.h"
#include "graph/ui/OptionsDialog.h"

using graph::AnnotationOptions;
using graph::OptionsKind;

namespace {

// Runs the annotation options dialog for a text label, the legend, the object group, a free line
// or a straight line, and writes the accepted values back. The entry points check that their
// object exists, then go through RunOptionsDialog, which hands back the chosen options or nothing
// on cancel, so a cancelled dialog changes no record. For the group and free lines, measureAnchors
// then works out the offsets from the stored pixel place and the new anchor types. Straight lines
// have no such step; their edit can instead pass a new pen on to the time markers of later graphs.
PixelRect boxOf(int x, int y, int width, int height)
{
    // The last two members are edges, not sizes: boxOf(10, 20, 30, 40) gives {10, 20, 40, 60}.
    return {x, y, x + width, y + height};
}

// Offsets measured again at the annotation's place with its (new) types.
template <typename Record> void measureAnchors(Record& r, const AnchorGeometry& geometry, int width, int height)
{
    // The new reference types and values must be in the record before this runs, because both go
    // into the conversion together with the pixel place and the object's extent.
    r.xOffset = PixelToAnchorX(geometry, r.x, width, r.xReferenceType, r.xValue);
    r.yOffset = PixelToAnchorY(geometry, r.y, height, r.yReferenceType, r.yValue);
}

} // namespace

std::optional<AnnotationOptions> CGraphView::RunOptionsDialog(OptionsKind kind, const AnnotationOptions& values,
                                                              const PixelRect& box)
{
    COptionsDialog dialog(kind, values, AnnotationGeometry(), box, m_state.m_xAxis.multiplier,
                          m_state.m_yAxis.multiplier, numberFormat(), m_parts.frame.formatTables(), this);
    // When m_runOptionsDialog is set, its result decides in place of exec(). Both ways use the
    // same dialog object, so the values below are read alike.
    const bool accepted = m_runOptionsDialog ? m_runOptionsDialog(dialog) : dialog.exec() == QDialog::Accepted;
    if (!accepted)
        return std::nullopt;
    return dialog.values();
}

void CGraphView::OnLabelOptions(int32_t index)
{
    if (!m_labels.textBox(index))
        return;
    // A copy, not a reference: the record is overwritten below, and RepositionLabel still needs
    // its state from before the edit.
    const LABELRECORD old = m_labels.labelRecord(index);
    const std::optional<AnnotationOptions> chosen = RunOptionsDialog(OptionsKind::TextLabel, graph::OptionsOfLabel(old),
                                                                     boxOf(old.x, old.y, old.width, old.height));
    if (!chosen)
        return;
    m_objectGroup.Clear();
    graph::StoreLabelOptions(*chosen, m_state.m_labelRecords[static_cast<size_t>(index)]);
    m_labels.RepositionLabel(index, old);
}

void CGraphView::OnLegendOptions()
{
    CLegend* legend = m_legend.window();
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
    // This flag is kept in the view state and not in the legend's font, so it is read here and
    // written back apart from the font.
    values.showCurveIds = m_state.m_showCurveIdsInLegend;
    values.x = position.xAnchor;
    values.y = position.yAnchor;
    const std::optional<AnnotationOptions> chosen =
        RunOptionsDialog(OptionsKind::Legend, values, boxOf(position.x, position.y, position.width, position.height));
    if (!chosen)
        return;
    const LegendFont newFont{chosen->face,      chosen->size,  chosen->bold,  chosen->italic,
                             chosen->underline, chosen->color, chosen->border};
    // The font goes both into the state and into the open legend window, so that the two agree.
    StoreLegendFont(newFont, m_state);
    m_state.m_showCurveIdsInLegend = chosen->showCurveIds;
    legend->SetFont(newFont);
    LegendPosition& p = legend->position();
    // Of the chosen anchors just the types are taken over. They must be set before MeasureAnchors,
    // which works on this same position.
    p.xTypeChosen = chosen->x.type;
    p.yTypeChosen = chosen->y.type;
    p.MeasureAnchors(AnnotationGeometry());
    m_objectGroup.Clear();
    m_state.m_legendOutdated = 1;
    RebuildLegend();
}

void CGraphView::OnObjectGroupPosition()
{
    if (!m_objectGroup.exists())
        return;
    // The dialog starts from default options, not from a member's own. After OK the labels and
    // lines of the group share the chosen types and values, even where they differed before.
    const std::optional<AnnotationOptions> chosen =
        RunOptionsDialog(OptionsKind::ObjectGroup, AnnotationOptions{}, m_objectGroup.rect());
    if (!chosen)
        return;
    const AnchorGeometry geometry = AnnotationGeometry();
    // Generic because label and line records are different types that share these four field
    // names.
    const auto anchorTo = [&chosen](auto& r) {
        r.xReferenceType = chosen->x.type;
        r.xValue = chosen->x.value;
        r.yReferenceType = chosen->y.type;
        r.yValue = chosen->y.value;
    };
    for (int32_t index : m_objectGroup.labels()) {
        // An index without a record is skipped, and the rest of the group is still anchored.
        if (index < 0 || index >= std::ssize(m_state.m_labelRecords))
            continue;
        LABELRECORD& r = m_state.m_labelRecords[static_cast<size_t>(index)];
        anchorTo(r);
        // Measured with the member's own place and size, so two labels with the same anchor still
        // get their own offsets.
        measureAnchors(r, geometry, r.width, r.height);
    }
    for (int32_t index : m_objectGroup.lines()) {
        if (index < 0 || index >= std::ssize(m_state.m_freeLineRecords))
            continue;
        LINERECORD& r = m_state.m_freeLineRecords[static_cast<size_t>(index)].record;
        anchorTo(r);
        measureAnchors(r, geometry, r.width, r.height);
    }
    m_objectGroup.Clear();
    update();
}

// Returns true once the chosen options are stored; an index out of range and a cancelled dialog
// both give false.
bool CGraphView::EditFreeLineOptions(int32_t index)
{
    if (index < 0 || index >= std::ssize(m_state.m_freeLineRecords))
        return false;
    const LINERECORD& line = m_state.m_freeLineRecords[static_cast<size_t>(index)].record;
    const std::optional<AnnotationOptions> chosen = RunOptionsDialog(
        OptionsKind::FreeLine, graph::OptionsOfFreeLine(line), boxOf(line.x, line.y, line.width, line.height));
    if (!chosen)
        return false;
    // Fetched by index again after the dialog, this time writable; the reference above served to
    // fill the dialog.
    LINERECORD& r = m_state.m_freeLineRecords[static_cast<size_t>(index)].record;
    graph::StoreFreeLineOptions(*chosen, r);
    measureAnchors(r, AnnotationGeometry(), r.width, r.height);
    m_objectGroup.Clear();
    return true;
}

bool CGraphView::EditStraightLineOptions(int32_t index)
{
    if (index < 0 || index >= std::ssize(m_state.m_straightLineRecords))
        return false;
    StraightLineRecord& line = m_state.m_straightLineRecords[static_cast<size_t>(index)];
    // The empty box stands for no object rectangle, as a straight line hands none to the dialog.
    const std::optional<AnnotationOptions> chosen =
        RunOptionsDialog(OptionsKind::StraightLine, graph::OptionsOfStraightLine(line), {});
    if (!chosen)
        return false;
    graph::StoreStraightLineOptions(*chosen, line);
    // The markers shown later take the current-time marker's new pen.
    if (line.kind == kTimeMarkerKind)
        m_parts.frame.graphs().SetTimeMarkerFormat({line.color, line.width, line.style});
    return true;
}
