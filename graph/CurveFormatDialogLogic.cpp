/*
 * Opens the curve dialog on one curve, keeps its boxes consistent and writes the result back into
 * the graph. SubjectOf turns a selection number into a subject, and the constructor copies that
 * curve's values, so edits stay in the dialog object until ApplyCurveFormat. The setters and
 * ReadPoints change this copy, and controls() works out from it what is enabled. ApplyCurveFormat
 * runs a FormatApply, which compares old and new values while it stores them and gathers the
 * differences in m_out. Abscissa sets are numbered one way throughout: 0 and up for the model's
 * times or records, ~k for X dataset k.
 */
#include "graph/CurveFormatDialogLogic.h"

#include "core/EqDataRecord.h"
#include "core/FixedText.h"
#include "core/GraphRecord.h"
#include "graph/CurveRelink.h"
#include "graph/FormatChooser.h"
#include "graph/GraphStrings.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <cmath>

namespace graph {

namespace {

// Both limits also stand as text in the ReadPoints call, so a change here has to be made to "2"
// and "100001" there too.
constexpr int32_t kFewestPoints = 2;
constexpr int32_t kMostPoints = 100001;
// The longest model function name the model keeps.
constexpr size_t kModelNameLength = 1000;

bool Hidden(const CURVEFORMAT& format)
{
    return !format.IsPlotted();
}

// The fields of the look that the dialog edits.
void StoreLook(CURVEFORMAT& to, const CURVEFORMAT& from)
{
    // maxPoints is not copied with the look, since it goes through StorePoints, which also records
    // whether it changed.
    to.line = from.line;
    to.symbols = from.symbols;
    to.color = from.color;
    to.width = from.width;
    to.style = from.style;
    to.shape = from.shape;
    to.interior = from.interior;
    to.size = from.size;
    to.edge = from.edge;
    to.legend = from.legend;
}

bool SameLook(const CURVEFORMAT& a, const CURVEFORMAT& b)
{
    // The legend is left out because StoreFormat reports it separately. A new look field has to be
    // added here as well as in StoreLook, or it would be stored without being reported.
    return a.line == b.line && a.symbols == b.symbols && a.color == b.color && a.width == b.width &&
        a.style == b.style && a.shape == b.shape && a.interior == b.interior && a.size == b.size && a.edge == b.edge;
}

bool CodeUsable(const FormulaCurve& formula)
{
    return formula.code.abortState >= 0;
}

} // namespace

std::optional<CurveFormatSubject> SubjectOf(const GraphViewState& s, int32_t index)
{
    const CurveSet& curves = s.m_curves;
    if (index < 0) {
        // ~index is the function number: -1 gives 0 and -3 gives 2. The limit is the whole family,
        // not the shown functions, so a function without a stroke can be edited too.
        if (~index >= curves.modelFamilyCount())
            return std::nullopt;
        return CurveFormatSubject{CurveKind::ModelFunction, ~index, -1};
    }
    const std::optional<CurveRef> curve = curves.CurveOfStroke(index);
    if (!curve)
        return std::nullopt;
    // The curve's index is its place among the shown functions here; shownModelFunction turns it
    // into the family number, so subject.index means the same in both branches.
    if (curve->kind == CurveKind::ModelFunction)
        return CurveFormatSubject{CurveKind::ModelFunction, curves.shownModelFunction(curve->index), index};
    return CurveFormatSubject{curve->kind, curve->index, index};
}

// The subject has to name an existing curve, as SubjectOf returns it, because its index goes
// straight to the accessors. The width table is kept as a pointer and must outlive this object.
CurveFormatDialogLogic::CurveFormatDialogLogic(const GraphViewState& s, const GraphModelData& data,
                                               CurveFormatSubject subject, const int32_t* lineWidths,
                                               int lineWidthCount)
    : m_subject(subject)
    , m_lineWidths(lineWidths)
    , m_lineWidthCount(lineWidthCount)
{
    const CurveSet& curves = s.m_curves;
    const bool timeGraph = s.m_isTimeGraph != 0;
    const int32_t i = subject.index;
    const CURVEFORMAT* format = nullptr;
    switch (subject.kind) {
    case CurveKind::ModelFunction:
        format = &curves.modelFunction(i).format;
        m_values.name = timeGraph ? data.FtName(i) : data.FxName(i);
        // A negative record number is raised to 0, since a negative m_set would be read as an X
        // dataset.
        m_set = timeGraph ? 0 : std::max(data.FxRecord(i), 0);
        m_curveId = platform::formatText(timeGraph ? "FT%d" : "FX%d", {i + 1});
        m_setId = timeGraph ? "t" : platform::formatText("XL%d", {m_set});
        m_points = format->maxPoints;
        break;
    case CurveKind::FixedX:
        format = &curves.modelCurve(i).format;
        m_values.name = std::string(FixedTextView(curves.modelCurve(i).curve.name));
        m_curveId = platform::formatText("FTX%d", {i + 1});
        m_setId = "t";
        m_points = format->maxPoints;
        break;
    case CurveKind::Formula: {
        const FormulaCurve& f = curves.formula(i);
        format = &f.format;
        m_values.name = f.eqData.name;
        m_values.writeValues = f.eqData.storedValues != 0;
        m_writeValuesShown = true;
        m_set = f.xLink;
        m_curveId = platform::formatText("F%d", {i + 1});
        // Own points are tested first, so such a formula shows a plain "X" whatever its xLink
        // holds. Otherwise xLink -3 gives ~(-3) + 1 = 3, shown as "X3", and xLink 2 gives "XL2",
        // or "t" in a time graph.
        if (f.eqData.ownPointCount > 0)
            m_setId = "X";
        else if (f.xLink < 0)
            m_setId = platform::formatText("X%d", {~f.xLink + 1});
        else
            m_setId = timeGraph ? "t" : platform::formatText("XL%d", {f.xLink});
        m_points = f.eqData.ownPointCount > 0 ? f.eqData.ownPointCount : format->maxPoints;
        break;
    }
    case CurveKind::FreeCurve:
        format = &curves.freeCurve(i).format;
        m_values.name = curves.freeCurve(i).name;
        // A free curve holds the plain dataset index, while a formula's xLink is already in set
        // form. The complement brings both to one form: dataset 2 becomes -3 and is shown as "X3".
        m_set = ~curves.freeCurve(i).xLink;
        m_curveId = platform::formatText("FC%d", {i + 1});
        m_setId = platform::formatText("X%d", {curves.freeCurve(i).xLink + 1});
        m_points = format->maxPoints;
        break;
    }
    m_values.format = *format;
    // Starting from the shown number means that OK without a successful ReadPoints stores the same
    // count again.
    m_enteredPoints = m_points;
    // Has to follow the switch, because it looks up the common maximum by m_set.
    InitLinks(s);
}

void CurveFormatDialogLogic::InitLinks(const GraphViewState& s)
{
    // The common-maximum box follows the abscissa set's common maximum.
    const int32_t* common = CommonMaxPoints(s, m_set);
    const CurveSet& curves = s.m_curves;
    bool sameUsable = common != nullptr;
    switch (m_subject.kind) {
    case CurveKind::ModelFunction:
    case CurveKind::FixedX: break;
    case CurveKind::Formula: {
        const FormulaCurve& f = curves.formula(m_subject.index);
        // Such a formula shares its abscissas with no other curve, so m_linkable stays false and
        // all link boxes are off. The range check also protects the xDataset call below, which a
        // formula reaches by falling through.
        if (f.eqData.ownPointCount > 0 || (f.xLink < 0 && ~f.xLink >= curves.xDatasetCount())) {
            sameUsable = false;
            break;
        }
        if (f.xLink >= 0) {
            // A formula on the model's grid can always take a copy of it.
            m_linkable = true;
            m_linkedCurvesList = false;
            for (int32_t j = 0; j < curves.formulaCount(); ++j) {
                const FormulaCurve& other = curves.formula(j);
                if (j != m_subject.index && other.eqData.ownPointCount <= 0 && other.xLink == f.xLink)
                    m_linkedCurvesList = true;
            }
            break;
        }
        // Only a negative xLink gets here. It equals m_set, so ~m_set is the dataset index for
        // formulas as well as for free curves.
        [[fallthrough]];
    }
    case CurveKind::FreeCurve:
        // A curve alone in its X dataset has nothing to unlink from.
        m_linkable = curves.xDataset(~m_set).members.size() > 1;
        sameUsable = m_linkable;
        break;
    }
    if (m_subject.kind == CurveKind::ModelFunction || m_subject.kind == CurveKind::FixedX)
        m_linkedCurvesList = false;
    m_sameUsable = sameUsable;
    // The pointer is tested again because the dataset case replaced sameUsable without looking at
    // it. A common maximum of 0 or less, such as the -1 that CommonMaximum stores, leaves the box
    // clear.
    m_values.sameAbscissas = sameUsable && common && *common > 0;
    m_sameAtOpening = m_values.sameAbscissas;
}

CurveFormatControls CurveFormatDialogLogic::controls() const
{
    CurveFormatControls c;
    const CURVEFORMAT& f = m_values.format;
    // The flags can be negative as well as 0, and both count as not shown, hence the comparison
    // with 0 instead of a plain truth test.
    const bool line = f.line > 0;
    const bool symbols = f.symbols > 0;
    c.pickers = {line || symbols, line, line, symbols, symbols, symbols, symbols};
    // format.width is an index into the width table, not a pen width. An index outside the table
    // counts as width 1, which keeps the note off.
    const int32_t width = f.width >= 0 && f.width < m_lineWidthCount ? m_lineWidths[f.width] : 1;
    c.solidNote = line && width > 1 && f.style != 0;
    c.link[static_cast<size_t>(LinkControl::LinkedCurves)] = m_linkable && m_linkedCurvesList;
    c.link[static_cast<size_t>(LinkControl::UnlinkThis)] = m_linkable && !m_values.unlinkAll;
    c.link[static_cast<size_t>(LinkControl::UnlinkAll)] = m_linkable;
    // Off while either unlink box is ticked, in step with FormatApply, which skips CommonMaximum
    // when it unlinks.
    c.link[static_cast<size_t>(LinkControl::SameAbscissas)] =
        m_sameUsable && !m_values.unlinkThis && !m_values.unlinkAll;
    c.writeValuesShown = m_writeValuesShown;
    return c;
}

void CurveFormatDialogLogic::SetConnect(bool on)
{
    m_values.format.line = on ? 1 : 0;
    if (on && m_values.format.symbols < 0)
        m_values.format.symbols = 0;
}

void CurveFormatDialogLogic::SetSymbols(bool on)
{
    m_values.format.symbols = on ? 1 : 0;
    if (on && m_values.format.line < 0)
        m_values.format.line = 0;
}

void CurveFormatDialogLogic::SetUnlinkThis(bool on)
{
    // Clearing the box brings back the state at opening, not a later choice: a common-maximum box
    // that opened clear and was then ticked comes back clear.
    m_values.unlinkThis = on;
    if (on)
        m_values.sameAbscissas = false;
    else
        m_values.sameAbscissas = m_sameAtOpening;
}

void CurveFormatDialogLogic::SetUnlinkAll(bool on)
{
    m_values.unlinkAll = on;
    // Both unlink flags are true after this call, so code that reads them has to test unlinkAll
    // first, as FormatApply does.
    SetUnlinkThis(on);
}

bool CurveFormatDialogLogic::ReadPoints(frame::NumberEditField& edit, void* owner, const platform::StringTable* strings)
{
    double value = 0.0;
    const int code =
        frame::ReadNumberFromEdit(owner, &edit, value, platform::loadString(graphString::MaximumPoints), 0,
                                  kFewestPoints, "2", 0, kMostPoints, "100001", strings, 1, 1, 0, 1, nullptr);
    // Any other code leaves m_enteredPoints at its earlier number, so a rejected entry never
    // reaches the graph.
    if (code != frame::entry::Ok)
        return false;
    m_enteredPoints = static_cast<int32_t>(value);
    return true;
}

namespace {

// Steps of OK that every kind of curve shares.
class FormatApply {
public:
    FormatApply(GraphViewState& s, GraphModelData& data, const CurveFormatDialogLogic& dialog,
                const CurveFormatContext& context)
        : m_s(s)
        , m_data(data)
        , m_dialog(dialog)
        , m_context(context)
        , m_values(dialog.values())
        , m_points(dialog.enteredPoints())
    {
    }

    // m_out is filled step by step and not reset here, so one object serves a single OK.
    CurveFormatOutcome Run()
    {
        const CurveFormatSubject& subject = m_dialog.subject();
        switch (subject.kind) {
        case CurveKind::ModelFunction: ModelFunction(subject.index); break;
        case CurveKind::FixedX: FixedX(subject.index); break;
        case CurveKind::Formula: Formula(subject.index); break;
        case CurveKind::FreeCurve: FreeCurve(subject.index); break;
        }
        return m_out;
    }

private:
    bool sameChanged() const { return m_values.sameAbscissas != m_dialog.sameAtOpening(); }
    // -1 tells PropagateMaxPoints that the box has just been ticked, 0 that it was ticked already.
    int mode() const { return m_values.sameAbscissas && !m_dialog.sameAtOpening() ? -1 : 0; }

    // The look, the legend field and the visibility before and after.
    void StoreFormat(CURVEFORMAT& format, bool shownInGraph = true)
    {
        // The old state has to be read before StoreLook overwrites it. A model function without a
        // place in the graph counts as hidden both before and after, so editing it reports no
        // change of visibility.
        m_out.hiddenBefore = !shownInGraph || Hidden(format);
        m_out.legendChanged = format.legend != m_values.format.legend;
        m_out.lookChanged = !SameLook(format, m_values.format);
        StoreLook(format, m_values.format);
        m_out.hiddenAfter = !shownInGraph || Hidden(format);
    }
    void StorePoints(int32_t& points)
    {
        m_out.pointsChanged = points != m_points;
        points = m_points;
    }
    // The set's common maximum after the box, and handed to its curves.
    void CommonMaximum(int32_t set, int32_t largest, bool withPartner)
    {
        std::vector<int32_t> sets = {set};
        // Sets 0 and 1 are partners when the layers share a grid, and 1 - set names the other one.
        // X datasets are negative and never qualify.
        if (withPartner && m_s.m_isTimeGraph == 0 && m_context.sharedLayers && (set == 0 || set == 1))
            sets.push_back(1 - set);
        for (int32_t each : sets) {
            // Ticking the box at 500 points writes 500 and propagates it with mode -1. Clearing it
            // writes -1 and propagates nothing. A box left ticked skips this write but still
            // propagates the entered number, with mode 0.
            if (sameChanged()) {
                if (int32_t* common = CommonMaxPoints(m_s, each))
                    *common = m_values.sameAbscissas ? largest : -1;
            }
            if (m_values.sameAbscissas) {
                const std::vector<int32_t> reset = PropagateMaxPoints(m_s, m_data, largest, each, mode());
                m_out.resetPoints.insert(m_out.resetPoints.end(), reset.begin(), reset.end());
            }
        }
    }
    void Relink(int32_t curve, int32_t source)
    {
        // The curve is a formula index or ~c for free curve c, and the source is in set form.
        // Results are added up because UnlinkAll calls this for several curves.
        const RelinkResult result = RelinkCurve(m_s, m_data, {curve, source, true}, m_context.axisTitle);
        m_out.relinked = m_out.relinked || result.changed;
        m_out.bytesAdded += result.bytesAdded;
    }
    // The shown-curve list after a change of visibility: a curve shown
    // again looks different from the curves already shown.
    void FollowVisibility(CurveKind kind, int32_t index, int32_t number, CURVEFORMAT& format)
    {
        // The list numbers formulas first and free curves after them: with 4 formulas, free curve
        // 1 is number 5. When the visibility stays the same, neither the list nor the stored look
        // is touched.
        if (!m_out.hiddenBefore && m_out.hiddenAfter) {
            m_s.m_curves.HideCurve(number);
        } else if (m_out.hiddenBefore && !m_out.hiddenAfter) {
            PickDistinctFormat(m_s, kind, index, format, {});
            m_s.m_curves.ShowCurve(number);
        }
    }

    void ModelFunction(int32_t f)
    {
        ModelFunctionCurve& curve = m_s.m_curves.modelFunction(f);
        StoreFormat(curve.format, m_s.m_curves.ModelFunctionPosition(f) >= 0);
        StorePoints(curve.format.maxPoints);
        const bool timeGraph = m_s.m_isTimeGraph != 0;
        // Needs StorePoints to have run, because the stored maxPoints is what becomes the common
        // maximum.
        CommonMaximum(m_dialog.abscissaSet(), curve.format.maxPoints, true);
        if (!m_values.nameEdited)
            return;
        // Cutting before the comparison makes a name that differs only beyond the limit count as
        // unchanged. The flags are set only if RenameFunction succeeds.
        const std::string name = m_values.name.substr(0, kModelNameLength);
        const std::string before = timeGraph ? m_data.FtName(f) : m_data.FxName(f);
        if (name != before && m_data.RenameFunction(timeGraph, f, name)) {
            m_out.nameChanged = true;
            m_out.modelFunctionRenamed = true;
        }
    }

    void FixedX(int32_t j)
    {
        ModelCurve& curve = m_s.m_curves.modelCurve(j);
        StoreFormat(curve.format);
        StorePoints(curve.format.maxPoints);
        // Model curves use set 0, the value m_set keeps for them, and do not pass the number on to
        // set 1.
        CommonMaximum(0, curve.format.maxPoints, false);
        if (m_values.nameEdited && m_values.name != FixedTextView(curve.curve.name)) {
            SetFixedText(curve.curve.name, m_values.name);
            m_out.nameChanged = true;
        }
        // Unlike formulas and free curves, this kind makes no HideCurve or ShowCurve call; only
        // the look is picked anew.
        if (m_out.hiddenBefore && !m_out.hiddenAfter)
            PickDistinctFormat(m_s, CurveKind::FixedX, j, curve.format, {});
    }

    void Formula(int32_t j)
    {
        CurveSet& curves = m_s.m_curves;
        FormulaCurve& f = curves.formula(j);
        const int32_t link = f.xLink;
        StoreFormat(f.format);
        // Both branches are fields of the same type, so the conditional yields the field itself
        // and StorePoints writes into whichever one holds this formula's count.
        StorePoints(f.eqData.ownPointCount > 0 ? f.eqData.ownPointCount : f.format.maxPoints);
        f.eqData.storedValues = m_values.writeValues ? 1 : 0;
        Rename(f.eqData.name, std::tuple_size_v<decltype(EqDataRecord::name)> - 1);
        FollowVisibility(CurveKind::Formula, j, j, f.format);
        const int32_t largest = f.format.maxPoints;
        if (m_values.unlinkAll) {
            UnlinkAll(link);
        } else if (m_values.unlinkThis) {
            // A formula with a negative abortState keeps its link, and UnlinkAll passes over it in
            // the same way.
            if (CodeUsable(f))
                Relink(j, link);
        } else {
            CommonMaximum(link, largest, true);
        }
    }

    void FreeCurve(int32_t c)
    {
        // Inside this class the plain name FreeCurve means this method, so the type below needs
        // its leading colons.
        CurveSet& curves = m_s.m_curves;
        ::FreeCurve& curve = curves.freeCurve(c);
        const int32_t k = curve.xLink;
        StoreFormat(curve.format);
        StorePoints(curve.format.maxPoints);
        Rename(curve.name, GraphFreeCurveRecord::kNameBytes - 1);
        FollowVisibility(CurveKind::FreeCurve, c, curves.formulaCount() + c, curve.format);
        const int32_t largest = curve.format.maxPoints;
        if (m_values.unlinkAll)
            UnlinkAll(~k);
        else if (m_values.unlinkThis)
            Relink(~c, ~k);
        else
            CommonMaximum(~k, largest, false);
    }

    // Every formula on `link` that takes its values from it, then (for an X
    // dataset) every free curve on it, gets a set of its own but the first.
    void UnlinkAll(int32_t link)
    {
        CurveSet& curves = m_s.m_curves;
        // Members are collected before the first Relink, since the loops select by the links that
        // relinking is there to change. Formulas 1 and 4 with free curve 0 give {1, 4, -1}:
        // formula 1 keeps the set, the other two are relinked.
        std::vector<int32_t> members;
        for (int32_t i = 0; i < curves.formulaCount(); ++i) {
            const FormulaCurve& f = curves.formula(i);
            if (CodeUsable(f) && f.eqData.ownPointCount <= 0 && f.xLink == link)
                members.push_back(i);
        }
        if (link < 0) {
            for (int32_t e = 0; e < curves.freeCurveCount(); ++e)
                if (curves.freeCurve(e).xLink == ~link)
                    members.push_back(~e);
        }
        // Starting at 1 also covers a list of none or one, where nothing is done. The edited curve
        // itself keeps the set if it comes first.
        for (size_t i = 1; i < members.size(); ++i)
            Relink(members[i], link);
    }

    // A typed name, cut to what the project file keeps of it.
    void Rename(std::string& name, size_t longest)
    {
        // The cut text is compared, so retyping a long name that is already stored in its cut form
        // reports no change.
        const std::string typed = m_values.name.substr(0, longest);
        if (!m_values.nameEdited || name == typed)
            return;
        name = typed;
        m_out.nameChanged = true;
    }

    GraphViewState& m_s;
    GraphModelData& m_data;
    const CurveFormatDialogLogic& m_dialog;
    const CurveFormatContext& m_context;
    const CurveFormatValues& m_values;
    const int32_t m_points;
    CurveFormatOutcome m_out;
};

} // namespace

CurveFormatOutcome ApplyCurveFormat(GraphViewState& s, GraphModelData& data, const CurveFormatDialogLogic& dialog,
                                    const CurveFormatContext& context)
{
    return FormatApply(s, data, dialog, context).Run();
}

} // namespace graph
