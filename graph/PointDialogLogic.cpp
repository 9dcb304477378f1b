/*
 * Keeps track of one point of a graph for a dialog, either a data point of a curve or a vertex of
 * a free-form line, and turns typed, stepped or nudged input into changes to it. A bind call only
 * names the target; Resolve must follow to find its kind, index and coordinates, which the display
 * and edit calls then rely on. m_x and m_y are in data units, while texts and the visible limits
 * carry the axis multiplier. An applied data value is written to its store, reported to the
 * refresh object and then resolved again; a vertex is moved directly by pixel.
 */
#include "graph/PointDialogLogic.h"

#include "frame/NumberEntry.h"
#include "graph/CurrentCurve.h"
#include "graph/GraphModelData.h"
#include "graph/GraphViewState.h"
#include "graph/Stroke.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <mutex>

namespace graph {

namespace {

constexpr uint32_t kPointNumberName = 2481;     // "Point number"
constexpr uint32_t kVertexXName = 2553;         // "X coordinate of a vertex of a free-form line"
constexpr uint32_t kVertexYName = 2554;         // "Y coordinate of a vertex of a free-form line"
constexpr uint32_t kVertexMagnitudeName = 2555; // "Absolute value of the Y coordinate ..."
constexpr uint32_t kFreeLineTitle = 2517;       // "Free-form line"
// Caps the visible limits of a vertex; on a logarithmic axis its reciprocal is also the smallest
// magnitude allowed.
constexpr double kVertexLimit = 1e153;
// Pixels by which a vertex may lie beyond each side of the screen.
constexpr int kScreenMargin = 30000;
// The part of an axis range that Ctrl and an arrow key move a coordinate by.
constexpr double kNudge = 0.005;

void RegisterPointDialogStrings()
{
    static constexpr platform::StringEntry entries[] = {
        {kPointNumberName, "Point number"},
        {kVertexXName, "X coordinate of a vertex of a free-form line"},
        {kVertexYName, "Y coordinate of a vertex of a free-form line"},
        {kVertexMagnitudeName, "Absolute value of the Y coordinate of a free-form line vertex"},
        {kFreeLineTitle, "Free-form line"},
    };
    platform::addBuiltInStrings(entries);
}

// Reads `text` as the shared number entry does, from a buffer instead of an
// edit; the result code of frame::ReadNumberFromEdit. `message` receives the
// text of a refusal.
int ReadNumber(const std::string& text, double& value, const std::string& name, double lower,
               const std::string& lowerText, double upper, const std::string& upperText, bool reportFormat,
               bool reportRange, std::string* message = nullptr)
{
    // The entry works on a copy because it leaves its refusal text in the same string it reads
    // from.
    std::string buffer = text;
    const int code = frame::ReadNumberFromEdit(nullptr, nullptr, value, name, 0, lower, lowerText, 0, upper, upperText,
                                               nullptr, reportFormat ? 1 : 0, reportRange ? 1 : 0, 0, 0, &buffer);
    // Every code other than Ok copies the buffer, so a message can also accompany a code that the
    // caller goes on to accept.
    if (message)
        *message = code == frame::entry::Ok ? std::string() : buffer;
    return code;
}

// Lets an infinite Y through for data points. X and vertex coordinates test the codes themselves
// and do not take an infinity as it stands.
bool Accepted(int code)
{
    return code == frame::entry::Ok || code == frame::entry::PlusInfinitySilent ||
        code == frame::entry::MinusInfinitySilent;
}

// A zero, negative or NaN multiplier counts as 1, so callers can divide by the result and take its
// logarithm.
double Multiplier(const AXISOPTIONS& axis)
{
    return axis.multiplier > 0 ? axis.multiplier : 1.0;
}

// The clamp comes before the conversion so that a far-off coordinate still fits an int: 5e12
// becomes 1000000000. Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3.
int Round(double v)
{
    return static_cast<int>(std::lround(std::clamp(v, -1e9, 1e9)));
}

// Supplies the sign when no usable number came out of the text. Leading blanks and tabs are
// skipped, and an empty or blank text counts as positive.
bool BeginsWithMinus(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    return first != std::string::npos && text[first] == '-';
}

} // namespace

PointDialogLogic::PointDialogLogic(PointDataRefresh& refresh, PointNumberFormats formats)
    : m_refresh(refresh)
    , m_formats(std::move(formats))
{
    // The names must be registered before the reading methods and Title load them by number.
    RegisterPointDialogStrings();
}

void PointDialogLogic::BindCurve(PointDialogGraph& graph)
{
    BindCurve(graph, graph.state().m_selectedStroke);
}

// Sets the target only: the kind, index and coordinates still describe the former point until
// Resolve runs.
void PointDialogLogic::BindCurve(PointDialogGraph& graph, int32_t item)
{
    // Has to come first, because it ends a running drag through the old m_line and m_graph, which
    // the next lines replace.
    EndKeyboardDrag();
    m_graph = &graph;
    m_line = nullptr;
    m_table = nullptr;
    m_pinned = false;
    m_item = item;
}

// A non-null m_line is what sends Resolve, TypeNumber and Step down the vertex route. The line is
// held by address, so it must live until the next bind or Unbind.
void PointDialogLogic::BindVertex(PointDialogGraph& graph, FreeLineVertices& line)
{
    EndKeyboardDrag();
    m_graph = &graph;
    m_line = &line;
    m_table = nullptr;
    m_pinned = false;
    m_item = graph.state().m_selectedStroke;
}

// Pins the dialog to one data index, so it no longer follows the graph's current point. While the
// table is set, ApplyX and ApplyY take their text from its cells and ignore their argument.
void PointDialogLogic::BindTableCell(PointDialogGraph& graph, PointTableCells& table, int32_t item, int32_t dataIndex)
{
    EndKeyboardDrag();
    m_graph = &graph;
    m_line = nullptr;
    m_table = &table;
    m_pinned = true;
    m_item = item;
    m_dataIndex = dataIndex;
}

// The pin and the data index stay, so the dialog remains on the same data point; only the text
// source, the reporting of refusals and the ban on stepping change back.
void PointDialogLogic::LeaveTableCell()
{
    m_table = nullptr;
}

// With kind None and no graph, Resolve, Step, TypeNumber and the apply calls return at once
// instead of touching the former target.
void PointDialogLogic::Unbind()
{
    EndKeyboardDrag();
    m_graph = nullptr;
    m_line = nullptr;
    m_table = nullptr;
    m_pinned = false;
    m_kind = PointKind::None;
}

// Looked up anew on each call, since the selection number need not equal the position in the
// stroke list. The pointer is into the graph's own list, so don't keep it across a change of the
// strokes.
const CStroke* PointDialogLogic::Stroke() const
{
    if (!m_graph)
        return nullptr;
    const StrokeList& strokes = m_graph->strokes();
    const int position = StrokeOfSelection(m_graph->state(), m_item);
    if (position < 0 || static_cast<size_t>(position) >= strokes.size())
        return nullptr;
    return &strokes[static_cast<size_t>(position)];
}

// Call it after a bind and after whatever may have moved the point. On failure the kind is None,
// and unless the point is pinned the graph's marker and legend selection are cleared too.
bool PointDialogLogic::Resolve()
{
    m_kind = PointKind::None;
    if (!m_graph)
        return false;
    const bool found = m_line ? ResolveVertex() : ResolveCurve();
    if (!found) {
        // ResolveCurve sets the kind before its last checks, so a failure there has to be undone
        // here.
        m_kind = PointKind::None;
        if (!m_pinned) {
            m_graph->HidePointMarker();
            m_graph->ClearLegendSelection();
        }
    }
    return found;
}

// A line stores pixels, so m_x and m_y are computed back from the pixel and are only as fine as
// one pixel. An index outside the line is pulled in: with 5 vertices, 7 becomes 4.
bool PointDialogLogic::ResolveVertex()
{
    m_stepCount = m_line->VertexCount();
    if (m_stepCount <= 0)
        return false;
    m_kind = PointKind::Vertex;
    m_pointCount = m_stepCount;
    m_dataIndex = std::clamp(m_line->currentVertex(), 0, m_stepCount - 1);
    SetFromClientPoint(m_line->Vertex(m_dataIndex));
    return true;
}

bool PointDialogLogic::ResolveCurve()
{
    const GraphViewState& s = m_graph->state();
    const std::optional<CurveRef> curve = s.m_curves.CurveOfStroke(m_item);
    if (!curve)
        return false;
    // The cast relies on PointKind listing the curve kinds in the same order as CurveKind, each
    // one value higher. A change to either enum must keep that.
    m_kind = static_cast<PointKind>(static_cast<int>(curve->kind) + 1);
    m_kindIndex = curve->kind == CurveKind::ModelFunction ? s.m_curves.shownModelFunction(curve->index) : curve->index;
    m_nodeLayer = -1;
    if (m_kind == PointKind::ModelFunction && s.m_isTimeGraph == 0) {
        GraphModelData& data = m_graph->modelData();
        std::lock_guard lock(data.dataLock());
        // The system's functions stand on layer 1's grid only where the store
        // lets the two share it; else on the system's own.
        const int record = data.FxRecord(m_kindIndex);
        // Record 0 gives layer 1 with sharing and stays 0 without it; record 3 stays 3. The layer
        // remains -1 for the other kinds and on a time graph, where no grid is read through it.
        m_nodeLayer = record == 0 && data.GridSharing() ? 1 : record;
    }
    // CountOfCurve reads the kind, index and layer set above, so it must come after them. It takes
    // the data lock itself; the one above ended with its block.
    m_pointCount = CountOfCurve();
    // A pinned point starts from its data index and derives the plotted point, which may be a
    // neighbour or -1. Otherwise the graph's current plotted point comes first and gives the data
    // index. The step count differs likewise: all data points, or just the plotted ones.
    if (m_pinned) {
        m_stepCount = m_pointCount;
        if (m_stepCount <= 0 || m_dataIndex < 0 || m_dataIndex >= m_pointCount)
            return false;
        m_strokePoint = StrokePointOf(m_dataIndex);
    } else {
        const CStroke* stroke = Stroke();
        m_stepCount = stroke ? stroke->PointCount() : 0;
        if (m_stepCount <= 0)
            return false;
        m_strokePoint = std::clamp(m_graph->currentCurve().PointOf(s, m_item), 0, m_stepCount - 1);
        m_dataIndex = stroke->m_dataIndices[static_cast<size_t>(m_strokePoint)];
        // The index comes from the stroke and the count from the data. Should they disagree, the
        // point is refused before DataX and DataY use the index.
        if (m_dataIndex < 0 || m_dataIndex >= m_pointCount)
            return false;
    }
    m_x = DataX(m_dataIndex);
    m_y = DataY(m_dataIndex);
    return true;
}

// Counts the X values behind the curve, plotted or not; this is the range of m_dataIndex.
int32_t PointDialogLogic::CountOfCurve() const
{
    const GraphViewState& s = m_graph->state();
    GraphModelData& data = m_graph->modelData();
    std::lock_guard lock(data.dataLock());
    const auto nodeCount = [&](int record) { return data.Grid(record, s.m_currentTimeIndex).nodeCount; };
    switch (m_kind) {
    case PointKind::ModelFunction: return s.m_isTimeGraph != 0 ? data.TimeCount() : nodeCount(m_nodeLayer);
    case PointKind::FixedX: return data.TimeCount();
    case PointKind::Formula: {
        const FormulaCurve& f = s.m_curves.formula(m_kindIndex);
        if (f.eqData.ownPointCount > 0)
            return static_cast<int32_t>(f.x.size());
        // A negative xLink of a formula is the complement of a dataset index: -1 means dataset 0
        // and -3 means dataset 2. Zero or more names a grid record, or on a time graph simply the
        // stored times.
        if (f.xLink < 0)
            return static_cast<int32_t>(s.m_curves.xDataset(~f.xLink).values.size());
        return s.m_isTimeGraph != 0 ? data.TimeCount() : nodeCount(f.xLink);
    }
    // Here xLink is the dataset index itself, without the complement that formulas use.
    case PointKind::FreeCurve:
        return static_cast<int32_t>(s.m_curves.xDataset(s.m_curves.freeCurve(m_kindIndex).xLink).values.size());
    default: return 0;
    }
}

// Must choose the X source by the same rules as CountOfCurve, or an index within the count could
// miss its value. Times and nodes out of range give 0, while the vector sources throw through
// at().
double PointDialogLogic::DataX(int32_t i) const
{
    const GraphViewState& s = m_graph->state();
    GraphModelData& data = m_graph->modelData();
    std::lock_guard lock(data.dataLock());
    const auto node = [&](int record) {
        const formula::NodeProfileData grid = data.Grid(record, s.m_currentTimeIndex);
        if (i < 0 || i >= grid.nodeCount)
            return 0.0;
        return grid.nodesDouble ? grid.nodesDouble[i] : static_cast<double>(grid.nodesFloat[i]);
    };
    const auto time = [&] { return i >= 0 && i < data.TimeCount() ? data.Times()[i] : 0.0; };
    switch (m_kind) {
    case PointKind::ModelFunction: return s.m_isTimeGraph != 0 ? time() : node(m_nodeLayer);
    case PointKind::FixedX: return time();
    case PointKind::Formula: {
        const FormulaCurve& f = s.m_curves.formula(m_kindIndex);
        if (f.eqData.ownPointCount > 0)
            return f.x.at(static_cast<size_t>(i));
        if (f.xLink < 0)
            return s.m_curves.xDataset(~f.xLink).values.at(static_cast<size_t>(i));
        return s.m_isTimeGraph != 0 ? time() : node(f.xLink);
    }
    case PointKind::FreeCurve:
        return s.m_curves.xDataset(s.m_curves.freeCurve(m_kindIndex).xLink).values.at(static_cast<size_t>(i));
    default: return m_x;
    }
}

// Y values can be fewer than the X values that set the count; a point without one reads as 0. The
// index must not be negative, which ResolveCurve checks before it calls.
double PointDialogLogic::DataY(int32_t i) const
{
    const GraphViewState& s = m_graph->state();
    GraphModelData& data = m_graph->modelData();
    std::lock_guard lock(data.dataLock());
    const size_t at = static_cast<size_t>(i);
    switch (m_kind) {
    case PointKind::ModelFunction: {
        if (s.m_isTimeGraph != 0) {
            const formula::TimeFunctionData f = data.TimeFunction(m_kindIndex);
            return i < f.valueCount && f.values ? f.values[i] : 0.0;
        }
        const formula::NodeProfileData p = data.Profile(m_kindIndex, s.m_currentTimeIndex);
        if (i >= p.nodeCount)
            return 0.0;
        return p.valuesDouble ? p.valuesDouble[i] : p.valuesFloat ? static_cast<double>(p.valuesFloat[i]) : 0.0;
    }
    case PointKind::FixedX: {
        const std::vector<double>& v = s.m_curves.modelCurve(m_kindIndex).values;
        return at < v.size() ? v[at] : 0.0;
    }
    case PointKind::Formula: {
        const std::vector<double>& v = s.m_curves.formula(m_kindIndex).y;
        return at < v.size() ? v[at] : 0.0;
    }
    case PointKind::FreeCurve: {
        const std::vector<double>& v = s.m_curves.freeCurve(m_kindIndex).values;
        return at < v.size() ? v[at] : 0.0;
    }
    default: return m_y;
    }
}

// Decides only how X is formatted. Just a model function over a grid can be single precision here;
// a grid held in doubles takes precedence, as in DataX.
bool PointDialogLogic::XInSinglePrecision() const
{
    if (m_kind != PointKind::ModelFunction || m_graph->state().m_isTimeGraph != 0)
        return false;
    GraphModelData& data = m_graph->modelData();
    std::lock_guard lock(data.dataLock());
    const formula::NodeProfileData grid = data.Grid(m_nodeLayer, m_graph->state().m_currentTimeIndex);
    return grid.nodesFloat != nullptr && grid.nodesDouble == nullptr;
}

bool PointDialogLogic::YInSinglePrecision() const
{
    if (m_kind != PointKind::ModelFunction || m_graph->state().m_isTimeGraph != 0)
        return false;
    GraphModelData& data = m_graph->modelData();
    std::lock_guard lock(data.dataLock());
    const formula::NodeProfileData p = data.Profile(m_kindIndex, m_graph->state().m_currentTimeIndex);
    return p.valuesFloat != nullptr && p.valuesDouble == nullptr;
}

double PointDialogLogic::XMultiplier() const
{
    return Multiplier(m_graph->state().m_xAxis);
}

double PointDialogLogic::YMultiplier() const
{
    return Multiplier(m_graph->state().m_yAxis);
}

// Single precision values get their own format because widening shows digits the data never had:
// 0.1 held as a float becomes 0.100000001490116 as a double.
std::string PointDialogLogic::Format(double value, bool singlePrecision) const
{
    return platform::formatDouble(value, singlePrecision ? m_formats.floatData : m_formats.doubleData);
}

// Builds the texts from the last Resolve; with kind None they stay empty. Numbers are shown from
// one, so data index 4 of 20 points reads "5" and "/ 20".
PointFields PointDialogLogic::Fields() const
{
    PointFields fields;
    if (m_kind == PointKind::None)
        return fields;
    fields.title = Title();
    fields.count = platform::formatText("/ %d", {m_pointCount});
    fields.number = platform::formatText("%d", {m_dataIndex + 1});
    const bool vertex = m_kind == PointKind::Vertex;
    fields.x = Format(m_x * XMultiplier(), !vertex && XInSinglePrecision());
    fields.y = Format(m_y * YMultiplier(), !vertex && YInSinglePrecision());
    const bool ownGrid =
        m_kind == PointKind::Formula && m_graph->state().m_curves.formula(m_kindIndex).eqData.ownPointCount > 0;
    // The apply and nudge methods ask for these two flags before they write, so this is where it
    // is decided which coordinates can be edited.
    fields.xReadOnly = ownGrid;
    fields.yReadOnly = m_kind == PointKind::FixedX || m_kind == PointKind::Formula;
    return fields;
}

std::string PointDialogLogic::Title() const
{
    const CurveSet& curves = m_graph->state().m_curves;
    switch (m_kind) {
    case PointKind::ModelFunction: {
        GraphModelData& data = m_graph->modelData();
        std::lock_guard lock(data.dataLock());
        // The returned string is built before the lock is released, so the store cannot change the
        // name while it is being copied.
        return m_graph->state().m_isTimeGraph != 0 ? data.FtName(m_kindIndex) : data.FxName(m_kindIndex);
    }
    case PointKind::FixedX: return std::string(FixedTextView(curves.modelCurve(m_kindIndex).curve.name));
    case PointKind::Formula: return curves.formula(m_kindIndex).eqData.name;
    case PointKind::FreeCurve: return curves.freeCurve(m_kindIndex).name;
    case PointKind::Vertex: return platform::loadString(kFreeLineTitle);
    case PointKind::None: break;
    }
    return {};
}

std::optional<PixelPoint> PointDialogLogic::MarkerPoint() const
{
    if (m_kind == PointKind::Vertex)
        return m_line->Vertex(m_dataIndex);
    const CStroke* stroke = m_kind == PointKind::None ? nullptr : Stroke();
    if (!stroke || m_strokePoint < 0 || m_strokePoint >= stroke->PointCount())
        return std::nullopt;
    // StrokePointOf may have settled for a neighbour. If index 7 is pinned and just 6 and 8 are
    // plotted, no marker is given rather than one on the wrong point.
    if (m_pinned && stroke->m_dataIndices[static_cast<size_t>(m_strokePoint)] != m_dataIndex)
        return std::nullopt;
    return stroke->m_points[static_cast<size_t>(m_strokePoint)];
}

// The inverse of SetFromClientPoint, up to rounding. Pixel rows grow downwards, so Y counts up
// from the bottom of the frame: with the bottom at 400, m_yMin 0 and 50 pixels per unit, Y = 2
// lands on row 300.
PixelPoint PointDialogLogic::ClientPointOf(double x, double y) const
{
    const GraphViewState& s = m_graph->state();
    const double px = s.m_plotFrame.left + (x - s.m_xMin) * s.m_pixelsPerUnit[0];
    double py = 0.0;
    if (s.m_logAbsY != 0)
        py = s.m_plotFrame.bottom -
            (std::log10(std::max(std::fabs(y), DBL_MIN)) - s.m_logYLimits[0]) * s.m_pixelsPerUnit[1];
    else
        py = s.m_plotFrame.bottom - (y - s.m_yMin) * s.m_pixelsPerUnit[1];
    return {Round(px), Round(py)};
}

void PointDialogLogic::SetFromClientPoint(PixelPoint at)
{
    const GraphViewState& s = m_graph->state();
    m_x = (at.x - s.m_plotFrame.left) / s.m_pixelsPerUnit[0] + s.m_xMin;
    const double rows = (s.m_plotFrame.bottom - at.y) / s.m_pixelsPerUnit[1];
    if (s.m_logAbsY != 0) {
        const double magnitude = std::pow(10.0, rows + s.m_logYLimits[0]);
        // The pixel gives only a magnitude, so the sign is carried over from the previous m_y:
        // with -3 before and a pixel at 100, the result is -100.
        m_y = m_y < 0 ? -magnitude : magnitude;
    } else {
        m_y = rows + s.m_yMin;
    }
}

// Has to run before vertex coordinates are read or nudged, and again when the scale or a
// multiplier changes. The members m_xMin to m_yMax set here are in displayed units, unlike the
// view state's fields of the same names. With the frame's left at 100, 50 pixels per unit, a view
// minimum of 0 and multiplier 1, the lower X limit is (-30000 - 100) / 50 = -602.
void PointDialogLogic::ComputeVisibleLimits(int screenWidth, int screenHeight)
{
    if (!m_graph)
        return;
    const GraphViewState& s = m_graph->state();
    const double sx = s.m_pixelsPerUnit[0];
    const double sy = s.m_pixelsPerUnit[1];
    const double xm = XMultiplier();
    const double ym = YMultiplier();
    const auto xAt = [&](double column) { return ((column - s.m_plotFrame.left) / sx + s.m_xMin) * xm; };
    m_xMin = std::clamp(xAt(-kScreenMargin), -kVertexLimit, kVertexLimit);
    m_xMax = std::clamp(xAt(screenWidth + kScreenMargin), -kVertexLimit, kVertexLimit);
    const double origin = s.m_plotFrame.bottom;
    if (s.m_logAbsY != 0) {
        // Adding the multiplier's logarithm to the exponent scales both limits by it; a multiplier
        // of 1000 adds three decades.
        const double base = s.m_logYLimits[0] + std::log10(ym);
        // These limits are magnitudes. The power can underflow to 0 or overflow to infinity, so
        // the lower one is kept above zero and the upper one finite.
        m_yMin = std::max(std::pow(10.0, (origin - kScreenMargin) / sy + base), 1 / kVertexLimit);
        m_yMax = std::min(std::pow(10.0, (origin + screenHeight + kScreenMargin) / sy + base), kVertexLimit);
        return;
    }
    const auto yAt = [&](double row) { return ((origin - row) / sy + s.m_yMin) * ym; };
    // Rows grow downwards, so the positive margin gives the lowest Y and the negative row the
    // highest.
    m_yMin = std::clamp(yAt(kScreenMargin), -kVertexLimit, kVertexLimit);
    m_yMax = std::clamp(yAt(-(screenHeight + kScreenMargin)), -kVertexLimit, kVertexLimit);
}

// Only a point that follows the graph's selection marks its legend row; a vertex or a pinned point
// leaves the legend alone.
void PointDialogLogic::Activated()
{
    if (m_graph && !m_line && !m_pinned && m_kind != PointKind::None)
        m_graph->SelectLegendRow(m_item);
}

void PointDialogLogic::Deactivated(bool hides)
{
    if (!m_graph)
        return;
    if (hides && !m_pinned) {
        m_graph->HidePointMarker();
        m_graph->ClearLegendSelection();
    }
    // Ctrl is released elsewhere: the vertex dragged from the keys stays
    // where they put it.
    const bool vertexDragged = m_vertexDragged;
    // Clears m_vertexDragged, hence the copy taken before it. When the copy is true m_line is set,
    // as a vertex drag starts only with a line and each bind ends it first.
    EndKeyboardDrag();
    if (hides && vertexDragged)
        m_line->EndShapeEditing();
    m_graph->EndLineDrawing();
}

// m_keyboardDrag is set for any kind of point, m_vertexDragged only when the line agrees to the
// drag. Just the latter has something to undo at the end.
void PointDialogLogic::BeginKeyboardDrag()
{
    m_keyboardDrag = true;
    m_vertexDragged = m_line && m_kind == PointKind::Vertex && m_line->BeginKeyboardDrag();
    if (!m_vertexDragged)
        return;
    if (const std::optional<PixelPoint> at = MarkerPoint())
        m_graph->ShowPointMarker(*at, true);
}

// Does nothing when no vertex is being dragged, so the bind calls and Unbind can call it
// unconditionally. The flags are cleared before the line is told, so a nested call finds the drag
// already over.
void PointDialogLogic::EndKeyboardDrag()
{
    const bool vertexDragged = m_vertexDragged;
    m_keyboardDrag = m_vertexDragged = false;
    if (!vertexDragged || !m_line)
        return;
    m_line->EndKeyboardDrag();
    m_graph->HidePointMarker();
}

// ---- Stepping.

int32_t PointDialogLogic::StrokePointOf(int32_t dataIndex) const
{
    // A stroke may hold only some of the data points. This finds the plotted point for a data
    // index or else the nearer neighbour in X, and gives -1 if nothing is plotted. With indices 0,
    // 4, 8 and X equal to the index, 5 stops at 8, finds 4 nearer and returns point 1; 9 returns
    // the last point, 2.
    const CStroke* stroke = Stroke();
    if (!stroke || stroke->PointCount() == 0)
        return -1;
    // The inner max keeps the upper bound from falling below the lower one when there are no
    // points, which std::clamp requires.
    dataIndex = std::clamp(dataIndex, 0, std::max(m_pointCount - 1, 0));
    const StrokeArray<int32_t>& indices = stroke->m_dataIndices;
    // The binary search needs the indices in ascending order, and it ends at PointCount rather
    // than at the end of the array.
    const auto end = indices.begin() + stroke->PointCount();
    const auto above = std::lower_bound(indices.begin(), end, dataIndex);
    int32_t point = static_cast<int32_t>(above - indices.begin());
    if (above == end) {
        point = stroke->PointCount() - 1;
    } else if (*above != dataIndex && above != indices.begin()) {
        // Of the two plotted points around it, the one nearer in X.
        const double x = DataX(dataIndex);
        const double below = stroke->m_dataPoints[static_cast<size_t>(point - 1)].x;
        const double next = stroke->m_dataPoints[static_cast<size_t>(point)].x;
        // On a tie the lower point wins.
        if (std::fabs(x - below) <= std::fabs(next - x))
            --point;
    }
    return point;
}

void PointDialogLogic::SelectStrokePointOf(int32_t dataIndex)
{
    const int32_t point = StrokePointOf(dataIndex);
    if (point >= 0)
        m_graph->currentCurve().SetPointOf(m_graph->state(), m_item, point);
}

bool PointDialogLogic::TypeNumber(const std::string& text)
{
    if (m_kind == PointKind::None)
        return false;
    double number = 0.0;
    const int code = ReadNumber(text, number, platform::loadString(kPointNumberName), 1, "1", m_pointCount,
                                "nPointsTot", false, false);
    // Codes of zero or below go on to the clamp instead of being refused. With 20 points, 99
    // becomes 20 and thus index 19; 3.7 is cut to 3 and gives index 2.
    if (code > 0)
        return false;
    number = std::clamp(number, 1.0, static_cast<double>(m_pointCount));
    const int32_t index = static_cast<int32_t>(number) - 1;
    // A pinned point takes the exact index. An unpinned one can only go to a plotted point, so the
    // number shown afterwards may differ: typing 6 where indices 0, 4, 8 are plotted can end on
    // number 5.
    if (m_line)
        m_line->SetCurrentVertex(std::clamp(index, 0, m_stepCount - 1));
    else if (m_pinned)
        m_dataIndex = index;
    else
        SelectStrokePointOf(index);
    return Resolve();
}

// Moves through vertices, through all data points when pinned, or else through plotted points
// only, and wraps at both ends: of 5, Previous from 0 goes to 4 and Next from 4 to 0. A bound
// table cell is not stepped.
void PointDialogLogic::Step(PointStep step)
{
    if (m_kind == PointKind::None || m_stepCount <= 0 || m_table)
        return;
    const int32_t current = m_line || m_pinned ? m_dataIndex : m_strokePoint;
    int32_t next = current;
    switch (step) {
    case PointStep::Previous: next = current > 0 ? current - 1 : m_stepCount - 1; break;
    case PointStep::Next: next = current + 1 < m_stepCount ? current + 1 : 0; break;
    case PointStep::First: next = 0; break;
    case PointStep::Last: next = m_stepCount - 1; break;
    }
    if (m_line)
        m_line->SetCurrentVertex(next);
    else if (m_pinned)
        m_dataIndex = next;
    else
        m_graph->currentCurve().SetPointOf(m_graph->state(), m_item, next);
    Resolve();
}

bool PointDialogLogic::SelectAdjacentCurve(bool down)
{
    if (m_kind == PointKind::None || m_line || m_table)
        return false;
    // The curve chosen now is the graph's current one, at its current point.
    m_pinned = false;
    GraphViewState& s = m_graph->state();
    // The choice is made in the view state, so the new item is read back from m_selectedStroke. A
    // result of 0 leaves m_item as it was.
    if (m_graph->currentCurve().SelectAdjacentCurve(s, m_graph->strokes(), down, m_x) == 0)
        return false;
    m_item = s.m_selectedStroke;
    return Resolve();
}

// ---- Typed coordinates.

std::string PointDialogLogic::CellText(bool xColumn) const
{
    // The table translates item and data index into a row and its two columns; a point it doesn't
    // show yields an empty text.
    int32_t row = 0, xCol = 0, yCol = 0;
    if (!m_table->GetTableCell(m_item, m_dataIndex, row, xCol, yCol))
        return {};
    return m_table->CellText(row, xColumn ? xCol : yCol);
}

// Keeps the points in order by holding X between its two neighbours, with the first and last point
// open on their outer side. The limits are multiplied because the text is in displayed units, and
// the result is divided back. During a paste the neighbours may be about to change as well, so the
// full double range applies.
bool PointDialogLogic::ReadDataX(const std::string& text, bool typed, double& x)
{
    (void)typed; // data points report their refusals whether typed or stepped
    const double m = XMultiplier();
    const bool pasting = m_table && m_table->pasting();
    double lower = -DBL_MAX, upper = DBL_MAX;
    std::string lowerText = "-1.797693e+308", upperText = "1.797693e+308";
    if (!pasting) {
        if (m_dataIndex > 0) {
            lower = DataX(m_dataIndex - 1) * m;
            // The names count from one: for data index 4 the point is X[5], its lower neighbour
            // X[4] and its upper one X[6].
            lowerText = platform::formatText("X[%d] = ", {m_dataIndex}) + Format(lower, XInSinglePrecision());
        }
        if (m_dataIndex + 1 < m_pointCount) {
            upper = DataX(m_dataIndex + 1) * m;
            upperText = platform::formatText("X[%d] = ", {m_dataIndex + 2}) + Format(upper, XInSinglePrecision());
        }
    }
    const std::string name = platform::formatText("X[%d]", {m_dataIndex + 1});
    // For a table cell nothing is reported here; the code and text stay in m_readResult and
    // m_readMessage.
    const bool report = !m_table;
    m_readResult = ReadNumber(text, x, name, lower, lowerText, upper, upperText, report, report, &m_readMessage);
    if (m_readResult != frame::entry::Ok)
        return false;
    x /= m;
    return true;
}

// Typed input is refused when it doesn't fit; stepped input always yields a value, pulled to a
// limit where needed. The limits come from ComputeVisibleLimits and the value stays in displayed
// units, so callers divide by the multiplier.
bool PointDialogLogic::ReadVertexCoordinate(const std::string& text, bool typed, bool xAxis, double& value)
{
    const bool logY = !xAxis && m_graph->state().m_logAbsY != 0;
    const double lower = xAxis ? m_xMin : m_yMin;
    const double upper = xAxis ? m_xMax : m_yMax;
    const std::string name = platform::loadString(xAxis ? kVertexXName : kVertexYName);
    if (!logY) {
        const std::string lowerText = Format(lower, false), upperText = Format(upper, false);
        m_readResult = ReadNumber(text, value, name, lower, lowerText, upper, upperText, typed, typed);
        if (m_readResult == frame::entry::Ok || m_readResult == frame::entry::RangeErrorSilent)
            return true;
        if (typed)
            return false;
        // No number is available here, so the sign in the text picks the limit: one that begins
        // with a minus goes to the lower, any other to the upper.
        if (m_readResult > 0)
            value = BeginsWithMinus(text) ? lower : upper;
        else
            value = value < 0 ? lower : upper; // an infinity
        return true;
    }
    // A logarithmic axis limits the magnitude; the sign is the text's own.
    m_readResult = ReadNumber(text, value, name, -DBL_MAX, "", DBL_MAX, "", typed, false);
    if (m_readResult > 0) {
        if (typed)
            return false;
        value = BeginsWithMinus(text) ? -upper : upper;
        return true;
    }
    // signbit also sees the minus of -0.0, so a stepped "-0" becomes the negative of the lower
    // limit, not the positive one.
    const double sign = std::signbit(value) ? -1.0 : 1.0;
    const double magnitude = std::fabs(value);
    if (magnitude >= lower && magnitude <= upper)
        return true;
    if (typed) {
        double ignored = 0.0;
        // Called only for its report, now that the magnitude is known to be out of limits. Its
        // code is dropped, and m_readResult keeps that of the first reading.
        ReadNumber(Format(magnitude, false), ignored, platform::loadString(kVertexMagnitudeName), lower,
                   Format(lower, false), upper, Format(upper, false), true, true);
        return false;
    }
    // With limits 0.01 and 1e6, a stepped -0.001 becomes -0.01.
    value = sign * std::clamp(magnitude, lower, upper);
    return true;
}

bool PointDialogLogic::ApplyX(const std::string& text, bool typed)
{
    return MarkRefusal(ApplyXValue(text, typed));
}

bool PointDialogLogic::ApplyY(const std::string& text, bool typed)
{
    return MarkRefusal(ApplyYValue(text, typed));
}

// Raises the caller's mark when an edit outside a table is refused. The nudges call the value
// methods directly, so a refused nudge leaves the mark alone.
bool PointDialogLogic::MarkRefusal(bool applied)
{
    if (!applied && !m_table && m_breakMark)
        *m_breakMark = 1;
    return applied;
}

bool PointDialogLogic::ApplyXValue(const std::string& text, bool typed)
{
    // Cleared first so that the code and message a caller finds afterwards belong to this attempt.
    m_readResult = 0;
    m_readMessage.clear();
    if (m_kind == PointKind::None)
        return false;
    if (m_kind == PointKind::Vertex) {
        double x = 0.0;
        if (!ReadVertexCoordinate(text, typed, true, x))
            return false;
        m_x = x / XMultiplier();
        ApplyVertex();
        return true;
    }
    if (Fields().xReadOnly)
        return false;
    double x = 0.0;
    const bool handingBack = m_table && m_table->handingBackPending();
    // A pending X was already divided by the multiplier when it was queued, so it is neither read
    // nor scaled again.
    if (handingBack)
        x = m_table->PendingX();
    else if (!ReadDataX(m_table ? CellText(true) : text, typed, x))
        return false;
    if (m_table && m_table->pasting() && !handingBack) {
        int32_t row = 0, xColumn = 0, yColumn = 0;
        m_table->GetTableCell(m_item, m_dataIndex, row, xColumn, yColumn);
        // During a paste X is only queued with its row and column, and m_x shows it; the stored
        // data changes when the table hands the value back.
        m_table->AddPendingX({xColumn, m_dataIndex, row, x});
        m_x = x;
        return true;
    }
    return ApplyDataX(x, handingBack || (m_table && m_table->pasting()));
}

bool PointDialogLogic::ApplyYValue(const std::string& text, bool typed)
{
    m_readResult = 0;
    m_readMessage.clear();
    if (m_kind == PointKind::None)
        return false;
    if (m_kind == PointKind::Vertex) {
        double y = 0.0;
        if (!ReadVertexCoordinate(text, typed, false, y))
            return false;
        m_y = y / YMultiplier();
        ApplyVertex();
        return true;
    }
    if (Fields().yReadOnly)
        return false;
    double y = 0.0;
    const bool report = !m_table;
    // Y has no order to keep, so unlike X it has no neighbour limits and is written at once even
    // during a paste, with just the redraw deferred.
    m_readResult =
        ReadNumber(m_table ? CellText(false) : text, y, "Y", -DBL_MAX, "", DBL_MAX, "", report, false, &m_readMessage);
    if (!Accepted(m_readResult))
        return false;
    // An accepted infinity comes with a code of its own, which must not look like a refusal to
    // whoever reads m_readResult.
    m_readResult = 0;
    return ApplyDataY(y / YMultiplier(), m_table && m_table->pasting());
}

// The moved value goes out as text and back through the same reading as typed input, so it is
// rounded to the shown digits and meets the same neighbour check. On an axis from 0 to 200 one
// nudge is 1 unit.
bool PointDialogLogic::NudgeX(int direction)
{
    if (m_kind == PointKind::None || Fields().xReadOnly)
        return false;
    const GraphViewState& s = m_graph->state();
    double value = (m_x + direction * kNudge * (s.m_xMax - s.m_xMin)) * XMultiplier();
    const bool vertex = m_kind == PointKind::Vertex;
    // The clamp uses the members, which are in displayed units like the value; the range above
    // comes from the view state in data units.
    if (vertex)
        value = std::clamp(value, m_xMin, m_xMax);
    return ApplyXValue(Format(value, !vertex && XInSinglePrecision()), false);
}

bool PointDialogLogic::NudgeY(int direction)
{
    if (m_kind == PointKind::None || Fields().yReadOnly)
        return false;
    const GraphViewState& s = m_graph->state();
    const bool vertex = m_kind == PointKind::Vertex;
    double value = 0.0;
    if (s.m_logAbsY != 0) {
        // Decades of the magnitude; a zero counts as an immeasurably small one.
        const double decades = m_y == 0 ? -1e150 : std::log10(std::fabs(m_y));
        // The step is a factor rather than a sum: over limits of -2 to 4 it is 0.03 decades, about
        // 7 percent. Upwards means a larger magnitude for negative values too. From zero the power
        // is 0 again, so a data point stays put while a vertex is lifted to the lower limit.
        double magnitude = std::pow(
            10.0, decades + direction * kNudge * (s.m_logYLimits[1] - s.m_logYLimits[0]) + std::log10(YMultiplier()));
        if (vertex)
            magnitude = std::clamp(magnitude, m_yMin, m_yMax);
        value = m_y < 0 ? -magnitude : magnitude;
    } else {
        value = (m_y + direction * kNudge * (s.m_yMax - s.m_yMin)) * YMultiplier();
        if (vertex)
            value = std::clamp(value, m_yMin, m_yMax);
    }
    return ApplyYValue(Format(value, !vertex && YInSinglePrecision()), false);
}

// The line gets a rounded pixel, but m_x and m_y keep the entered values until the next Resolve
// computes them from that pixel.
void PointDialogLogic::ApplyVertex()
{
    const PixelPoint at = ClientPointOf(m_x, m_y);
    m_line->MoveVertex(m_dataIndex, at);
    m_graph->ShowPointMarker(at, true);
}

bool PointDialogLogic::ApplyDataX(double x, bool deferRedraw)
{
    GraphViewState& s = m_graph->state();
    GraphModelData& data = m_graph->modelData();
    PointDataChange change;
    change.deferRedraw = deferRedraw;
    const FormulaCurve* formula = m_kind == PointKind::Formula ? &s.m_curves.formula(m_kindIndex) : nullptr;
    int32_t dataset = -1;
    if (m_kind == PointKind::FreeCurve)
        dataset = s.m_curves.freeCurve(m_kindIndex).xLink;
    else if (formula && formula->xLink < 0)
        dataset = ~formula->xLink;
    if (dataset >= 0) {
        // Curves with the same link read this one value, so the change names the dataset and not
        // the curve.
        s.m_curves.xDataset(dataset).values.at(static_cast<size_t>(m_dataIndex)) = x;
        change.what = PointDataChange::What::XDatasetValue;
        change.index = dataset;
    } else if (s.m_isTimeGraph != 0) {
        // The lock ends with this branch, before Refresh, whose Resolve takes it again. If the
        // store refuses, m_x stays as it was and no refresh is sent.
        std::lock_guard lock(data.dataLock());
        if (!data.ReplaceTime(m_dataIndex, x))
            return false;
        change.what = PointDataChange::What::StoredTime;
    } else {
        const int32_t layer = formula ? formula->xLink : m_nodeLayer;
        std::lock_guard lock(data.dataLock());
        if (!data.ReplaceNode(layer, s.m_currentTimeIndex, m_dataIndex, x))
            return false;
        change.what = PointDataChange::What::NodeCoordinate;
        change.index = layer;
        change.timeIndex = s.m_currentTimeIndex;
    }
    m_x = x;
    Refresh(change);
    return true;
}

bool PointDialogLogic::ApplyDataY(double y, bool deferRedraw)
{
    GraphViewState& s = m_graph->state();
    GraphModelData& data = m_graph->modelData();
    PointDataChange change;
    change.deferRedraw = deferRedraw;
    change.index = m_kindIndex;
    if (m_kind == PointKind::FreeCurve) {
        s.m_curves.freeCurve(m_kindIndex).values.at(static_cast<size_t>(m_dataIndex)) = y;
        change.what = PointDataChange::What::FreeCurveValue;
    } else if (s.m_isTimeGraph != 0) {
        std::lock_guard lock(data.dataLock());
        double* values = data.TimeFunctionValues(m_kindIndex);
        // A point past the stored values reads as 0 in DataY but has no place to be written, so it
        // is refused.
        if (!values || m_dataIndex >= data.TimeFunction(m_kindIndex).valueCount)
            return false;
        values[m_dataIndex] = y;
        change.what = PointDataChange::What::TimeFunctionValue;
    } else {
        std::lock_guard lock(data.dataLock());
        const formula::NodeProfileData profile = data.Profile(m_kindIndex, s.m_currentTimeIndex);
        void* values = data.ProfileValues(m_kindIndex, s.m_currentTimeIndex);
        if (!values || m_dataIndex >= profile.nodeCount)
            return false;
        // The pointer is untyped, and the profile fetched under the same lock tells its element
        // type. A float profile rounds the value, and the Resolve after the refresh reads the
        // rounded one back.
        if (profile.valuesDouble)
            static_cast<double*>(values)[m_dataIndex] = y;
        else
            static_cast<float*>(values)[m_dataIndex] = static_cast<float>(y);
        change.what = PointDataChange::What::CoordinateFunctionValue;
        change.timeIndex = s.m_currentTimeIndex;
    }
    m_y = y;
    Refresh(change);
    return true;
}

// The refresh object is told first, so the point is then looked up in the strokes as that call
// leaves them.
void PointDialogLogic::Refresh(const PointDataChange& change)
{
    m_refresh.DataChanged(*m_graph, change);
    FollowAppliedPoint();
}

// Selects the edited curve again and its point by data index, because the position within the
// stroke may have changed. A pinned point leaves the graph's selection untouched and is only read
// anew.
void PointDialogLogic::FollowAppliedPoint()
{
    if (!m_pinned) {
        m_graph->state().m_selectedStroke = m_item;
        SelectStrokePointOf(m_dataIndex);
    }
    Resolve();
}

} // namespace graph
