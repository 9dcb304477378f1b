/*
 * Carries one row of the X dataset grid into an editable set of fields and turns the edited fields
 * back into a checked outcome. Opening copies the row's cells as text and looks up the set's
 * common maximum of points; confirming parses that text and returns new values without touching
 * the table, the curves or the view state. Only the storing step at the end writes to the view
 * state, so a refused entry leaves the model as it was. System sets and user sets share one signed
 * code throughout, which decides where curves and maxima are looked up.
 */
#include "graph/XDatasetProperties.h"

#include "frame/NumberEntry.h"
#include "graph/CurveRelink.h"
#include "platform/NumberText.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace xdatasets {

int32_t SetCode(const SetTable& table, int32_t r)
{
    // The complement keeps user set 0 apart from system set 0. With two system rows, row 1 gives
    // 1, while row 3 is user set 1 and gives -2; ~(-2) restores 1.
    return table.isSystemRow(r) ? r : ~table.userSet(r);
}

PropertyFields OpenProperties(const GraphViewState& s, const SetTable& table, int32_t r)
{
    const SetRow& row = table.row(r);
    PropertyFields fields;
    fields.id = row.id;
    fields.name = row.name;
    fields.min = row.min;
    fields.max = row.max;
    fields.count = row.count;
    fields.system = row.system;
    fields.minStaged = row.minChanged;
    fields.maxStaged = row.maxChanged;
    fields.countStaged = row.countChanged;
    // The pointer may be null, and a stored value of zero or less also means that no common
    // maximum is in force.
    const int32_t* common = CommonMaxPoints(s, SetCode(table, r));
    fields.sameAbscissas = common && *common > 0;
    fields.initialSameAbscissas = fields.sameAbscissas;
    if (fields.sameAbscissas)
        fields.points = std::to_string(*common);
    return fields;
}

namespace {

// The first curve whose format gives a maximum: shown curves first, then any.
int32_t FirstMaxPoints(const std::vector<const CURVEFORMAT*>& formats)
{
    // The second pass accepts hidden curves, so it matters only when no curve in the list is
    // plotted. An empty list gives -1.
    for (bool shownOnly : {true, false})
        for (const CURVEFORMAT* format : formats)
            if (!shownOnly || format->IsPlotted())
                return format->maxPoints;
    return -1;
}

} // namespace

int32_t ProposedMaxPoints(const GraphViewState& s, const GraphModelData& data, const SetTable& table, int32_t r)
{
    const CurveSet& curves = s.m_curves;
    const int32_t set = SetCode(table, r);
    const int32_t* common = CommonMaxPoints(s, set);
    if (common && *common >= 1)
        return *common;
    std::vector<const CURVEFORMAT*> formats;
    if (set < 0) {
        // Members are signed too: a formula index as it is, a free curve e as ~e.
        for (int32_t member : curves.xDataset(~set).members)
            formats.push_back(member >= 0 ? &curves.formula(member).format : &curves.freeCurve(~member).format);
    } else {
        for (int32_t f : curves.shownModelFunctions())
            if (s.m_isTimeGraph != 0 || data.FxRecord(f) == set)
                formats.push_back(&curves.modelFunction(f).format);
        // A formula with its own point count is passed over even if it links to this set.
        for (const FormulaCurve& f : curves.formulas())
            if (f.eqData.ownPointCount <= 0 && f.xLink == set)
                formats.push_back(&f.format);
    }
    int32_t found = FirstMaxPoints(formats);
    // Without a usable curve, a system set falls back on its first model function, shown or not.
    if (found < 0 && set >= 0) {
        if (s.m_isTimeGraph != 0 && data.FtTotal() > 0) {
            found = curves.modelFunction(0).format.maxPoints;
        } else if (s.m_isTimeGraph == 0 && data.FxTotal() > 0 && data.FxCountOf(set) > 0) {
            int32_t first = 0;
            // Model functions are numbered record after record, so the counts of the earlier
            // records add up to the first index: with counts 3 and 2, record 2 starts at 5.
            for (int32_t record = 0; record < set; ++record)
                first += data.FxCountOf(record);
            found = curves.modelFunction(first).format.maxPoints;
        }
    }
    return found >= 0 ? found : s.m_defaultFormulaFormat.maxPoints;
}

namespace {

// Reads a field as ReadNumberFromEdit does, silently; the message of a
// refusal, else empty.
std::string ReadField(const std::string& text, const std::string& title, double lower, const std::string& lowerText,
                      double upper, const std::string& upperText, double& value)
{
    std::string buffer = text;
    const int code = frame::ReadNumberFromEdit(nullptr, nullptr, value, title, 0, lower, lowerText, 0, upper, upperText,
                                               nullptr, 0, 0, 0, 0, &buffer);
    // Callers take an empty string as success, so the title stands in when a refusal leaves no
    // message.
    return code == frame::entry::Ok ? std::string() : (buffer.empty() ? title : buffer);
}

// A limit that passed its check: a modified field gives the checked value
// and counts as changed; an untouched one keeps the value of its text.
double TakeLimit(bool modified, const std::string& text, double checked, std::string_view format,
                 std::optional<std::string>& changed)
{
    // Only a modified field fills `changed`, which is what later marks the limit as changed.
    if (modified) {
        changed = platform::formatDouble(checked, format);
        return checked;
    }
    double value = 0.0;
    platform::parseDouble(text, value);
    return value;
}

PropertiesOutcome Refused(PropertiesOutcome& out, PropertyField field)
{
    out.refused = field;
    return out;
}

} // namespace

PropertiesOutcome ConfirmProperties(const CurveSet& curves, const SetTable& table, int32_t r,
                                    const PropertyFields& fields, std::string_view numberFormat)
{
    PropertiesOutcome out;
    const std::string_view format = platform::isFloatingConversion(numberFormat) ? numberFormat : "%-.14g";
    Regeneration& set = out.regeneration;
    set.row = r;
    // Negative for a system row, so the regeneration is meaningful for user sets only.
    set.set = table.userSet(r);
    if (!fields.system) {
        double count = 0.0;
        // The order matters: the count decides whether the maximum bounds the minimum, and the
        // maximum must be known before the minimum is read.
        out.error = ReadField(fields.count, Text(text::NumberOfValues), 1.0, "1", kMaxValues, "100000001", count);
        if (!out.error.empty())
            return Refused(out, PropertyField::Count);
        if (fields.countModified) {
            // Fractions are cut off, so 12.7 becomes 12.
            set.count = static_cast<int32_t>(std::max(1.0, std::trunc(count)));
            out.count = std::to_string(set.count);
        } else {
            set.count = std::max(1, std::atoi(fields.count.c_str()));
        }
        double checked = 0.0;
        out.error = ReadField(fields.max, Text(text::MaximumValue), -1e150, "-1e150", 1e150, "1e150", checked);
        if (!out.error.empty())
            return Refused(out, PropertyField::Max);
        set.max = TakeLimit(fields.maxModified, fields.max, checked, format, out.max);
        // A single value needs no ordered limits: with count 1 and maximum 5, a minimum of 8
        // passes, but with count 2 it is refused.
        const bool bounded = set.count >= 2;
        out.error = ReadField(fields.min, Text(text::MinimumValue), -1e150, "-1e150", bounded ? set.max : 1e150,
                              bounded ? Text(text::MaximumValueBound) : "1e150", checked);
        if (!out.error.empty())
            return Refused(out, PropertyField::Min);
        set.min = TakeLimit(fields.minModified, fields.min, checked, format, out.min);
    }
    if (fields.pointsModified || fields.sameAbscissas != fields.initialSameAbscissas) {
        // Stays -1 when the box was cleared, which differs from an empty optional, meaning the
        // setting was not touched.
        out.maxPoints = -1;
        if (fields.sameAbscissas) {
            double points = 0.0;
            out.error = ReadField(fields.points, Text(text::MaximumPoints), 2.0, "2", 100001.0, "100001", points);
            if (!out.error.empty())
                return Refused(out, PropertyField::Points);
            out.maxPoints = static_cast<int32_t>(std::max(2.0, std::trunc(points)));
        }
    }
    if (fields.nameModified && !fields.system)
        out.newName = fields.name;
    // Not an error: `refused` stays None, and a new name or common maximum in the same outcome
    // still stands.
    if (!fields.system && (fields.recalculate || out.limitsChanged()) && !AllMembersFormulas(curves, set.set))
        out.freeCurveRefusal = Text(text::FreeCurvesRefuseLimits);
    return out;
}

void StoreCommonMaxPoints(GraphViewState& s, const GraphModelData& data, int32_t set, int32_t largest)
{
    std::vector<int32_t> sets{set};
    if (set >= 0 && set <= 1 && s.m_isTimeGraph == 0 && data.GridSharing())
        sets = {0, 1};
    for (int32_t each : sets) {
        int32_t* common = CommonMaxPoints(s, each);
        if (!common)
            continue;
        *common = largest;
        // Switching the maximum off stores the value but leaves the curves' own maxima alone.
        if (largest > 0)
            PropagateMaxPoints(s, data, largest, each, -1);
    }
}

} // namespace xdatasets
