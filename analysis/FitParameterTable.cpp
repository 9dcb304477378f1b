/*
 * Maps the rows of the parameter list to global, formula-local and model parameters, and reads,
 * writes and formats their values. Each row carries a packed 32-bit identity, which
 * GetParameterOfRow turns back into a kind, indexes and the fitting record; the name, value and
 * text methods then work from that result. Values are not kept here but live in the global
 * parameter store, the compiled formulas and the model's own memory. PrepareModelParameters has to
 * run before ListedRows can list model parameters.
 */
#include "analysis/FitParameterTable.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "analysis/FitDialogStrings.h"
#include "analysis/FitGraphs.h"
#include "analysis/FitMath.h"
#include "core/FormulaData.h"
#include "interface/PluginInterface.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

namespace analysis {

namespace {

constexpr int32_t kModelMark = 0xFFFF;
// The top bit of the identity's low half tells a model row from a local one; LocalRowIdentity
// masks the function index to 15 bits to keep it clear.
constexpr int32_t kModelBit = 0x8000;

bool ValidIndex(int index, size_t count)
{
    return index >= 0 && static_cast<size_t>(index) < count;
}

// The model parameter's descriptor, or null when the entry names none.
PARMDESCRIPTOR* Descriptor(MODELRECORD& model, const FitModelParameter& p)
{
    // The model's own record count is capped at the array size, so a larger count cannot lead past
    // the array.
    if (p.layer < 0 || p.layer >= std::min<int>(model.nRecords, kModelRecordCount))
        return nullptr;
    LAYERRECORD& record = model.records[p.layer];
    if (p.index < 0 || p.index >= std::min<int>(record.nParams, kMaxParameters))
        return nullptr;
    return &record.params[p.index];
}

std::string DescriptorName(const PARMDESCRIPTOR* d)
{
    return d && d->name ? std::string(d->name) : std::string();
}

// Local parameter `index` of the formula has a live value: one its compiled
// code reads.
bool LiveLocal(const FitFormula& formula, int index)
{
    // The index must lie within both the declared local count and the values the compiled code
    // holds, as the two can differ.
    return formula.valid() && index < formula.eq->localCount &&
        ValidIndex(index, static_cast<size_t>(formula.code->localValues.count()));
}

} // namespace

std::string ShortNumber(double value)
{
    return platform::formatDouble(value, "%-.6g");
}

int32_t GlobalRowIdentity(int index)
{
    // A plain index, which can equal a local identity: global 3 and parameter 0 of function 3 both
    // give 3. Only the row position tells them apart.
    return index;
}

int32_t LocalRowIdentity(int parameter, int function)
{
    // Parameter in the high half, function in the low: parameter 2 of function 3 gives 0x00020003.
    return static_cast<int32_t>((static_cast<uint32_t>(parameter) << 16) | (static_cast<uint32_t>(function) & 0x7FFF));
}

int32_t ModelRowIdentity(int index)
{
    // Index 2 gives 0x0002FFFF.
    return static_cast<int32_t>((static_cast<uint32_t>(index) << 16) | kModelMark);
}

// Decodes by position first and by identity bits second, so state.globalRows must match the number
// of global rows in the list. An index that no longer exists leaves the record null while kind and
// index are still filled in. The record points into the state's vectors and is invalid once they
// are resized.
FitParameterOfRow GetParameterOfRow(FitState& state, int row, int32_t identity)
{
    FitParameterOfRow p;
    if (row < 0)
        return p;
    if (row < state.globalRows) {
        p.kind = FitParameterKind::Global;
        p.index = identity;
        if (ValidIndex(identity, state.globalParms.size()))
            p.record = &state.globalParms[static_cast<size_t>(identity)];
        return p;
    }
    const uint32_t bits = static_cast<uint32_t>(identity);
    const int low = static_cast<int>(bits & 0xFFFF);
    const int high = static_cast<int>(bits >> 16);
    if (low & kModelBit) {
        p.kind = FitParameterKind::Model;
        p.index = high;
        if (ValidIndex(high, state.modelParms.size()))
            p.record = &state.modelParms[static_cast<size_t>(high)].record;
        return p;
    }
    p.kind = FitParameterKind::Local;
    p.index = high;
    p.function = low;
    if (!ValidIndex(low, state.functions.size()))
        return p;
    FitFunction& function = state.functions[static_cast<size_t>(low)];
    p.graph = function.graph;
    p.formula = function.curve;
    if (function.isFormula() && ValidIndex(high, function.localParms.size()))
        p.record = &function.localParms[static_cast<size_t>(high)];
    return p;
}

// Collects a record for each named double parameter that has storage, in layer and then parameter
// order. The template supplies the other settings, and the model's current value becomes the
// initial value.
std::vector<FitModelParameter> FittableModelParameters(const MODELRECORD& model, const PARMFITDATA& recordTemplate)
{
    std::vector<FitModelParameter> parameters;
    const int records = std::clamp<int>(model.nRecords, 0, kModelRecordCount);
    for (int r = 0; r < records; ++r) {
        const LAYERRECORD& record = model.records[r];
        for (int i = 0; i < std::clamp<int>(record.nParams, 0, kMaxParameters); ++i) {
            const PARMDESCRIPTOR& d = record.params[i];
            // A negated type is accepted as well, so such a parameter has a record even though
            // PrepareModelParameters does not offer it as a row.
            if ((d.type != PARM_DOUBLE && d.type != -PARM_DOUBLE) || !d.value || !d.name || !d.name[0])
                continue;
            FitModelParameter p;
            p.record = recordTemplate;
            p.record.initialValue = *static_cast<const double*>(d.value);
            p.layer = r;
            p.index = i;
            parameters.push_back(p);
        }
    }
    return parameters;
}

FitParameterTable::FitParameterTable(FitState& state, GlobalParameters& globals, MODELRECORD& model, FitGraphs& graphs)
    : m_state(state)
    , m_globals(globals)
    , m_model(model)
    , m_graphs(graphs)
{
}

void FitParameterTable::PrepareModelParameters(bool modelLoaded, const PARMFITDATA& recordTemplate)
{
    m_modelRows.clear();
    if (!modelLoaded)
        return;
    // Existing records are kept, so choices and results survive a repeated call; only an empty
    // list is built from the model.
    if (m_state.modelParms.empty())
        m_state.modelParms = FittableModelParameters(m_model, recordTemplate);
    for (int f = 0; f < static_cast<int>(m_state.modelParms.size()); ++f) {
        const PARMDESCRIPTOR* d = Descriptor(m_model, m_state.modelParms[static_cast<size_t>(f)]);
        // Only the positive type becomes a row. The rows hold indexes into modelParms, so skipped
        // entries do not shift the others.
        if (d && d->type == PARM_DOUBLE && d->value)
            m_modelRows.push_back(f);
    }
}

// Globals come first because GetParameterOfRow recognises them by row number alone; locals and
// models follow and are told apart by their identities.
std::vector<FitParameterTable::Row> FitParameterTable::ListedRows() const
{
    using namespace fitDialogString;
    std::vector<Row> rows;
    const std::string global = platform::loadString(GlobalKind);
    for (int i = 0; i < static_cast<int>(m_state.globalParms.size()); ++i)
        if (m_state.globalParms[static_cast<size_t>(i)].listed)
            rows.push_back({GlobalRowIdentity(i), Name({FitParameterKind::Global, i}), global});
    const std::string local = platform::loadString(LocalKind);
    for (int k = 0; k < static_cast<int>(m_state.functions.size()); ++k) {
        const FitFunction& function = m_state.functions[static_cast<size_t>(k)];
        if (!function.isFormula())
            continue;
        for (int p = 0; p < static_cast<int>(function.localParms.size()); ++p) {
            if (!function.localParms[static_cast<size_t>(p)].listed)
                continue;
            // The record stays null here, as Name needs only the kind and the indexes.
            FitParameterOfRow of{FitParameterKind::Local, p, k, function.graph, function.curve};
            // Graph and formula are numbered from 1 for display: graph 0, curve 1 shows as
            // "(1:F2)".
            rows.push_back({LocalRowIdentity(p, k), Name(of),
                            platform::formatText("%s (%d:F%d)", {local, function.graph + 1, function.curve + 1})});
        }
    }
    const std::string model = platform::loadString(ModelKind);
    for (int f : m_modelRows)
        if (m_state.modelParms[static_cast<size_t>(f)].record.listed)
            rows.push_back({ModelRowIdentity(f), Name({FitParameterKind::Model, f}), model});
    return rows;
}

int FitParameterTable::ListedGlobalCount() const
{
    return static_cast<int>(std::count_if(m_state.globalParms.begin(), m_state.globalParms.end(),
                                          [](const PARMFITDATA& r) { return r.listed != 0; }));
}

std::string FitParameterTable::Name(const FitParameterOfRow& p) const
{
    switch (p.kind) {
    case FitParameterKind::Global:
        return ValidIndex(p.index, m_globals.parameters.size())
            ? m_globals.parameters[static_cast<size_t>(p.index)].name
            : std::string();
    case FitParameterKind::Model:
        return ValidIndex(p.index, m_state.modelParms.size())
            ? DescriptorName(Descriptor(m_model, m_state.modelParms[static_cast<size_t>(p.index)]))
            : std::string();
    case FitParameterKind::Local: {
        const FitFormula formula = m_graphs.formula(p.graph, p.formula);
        // A name needs only the formula's declaration, not live compiled values, so a local can be
        // named while Value gives none for it. A negative count is treated as zero before the
        // unsigned conversion.
        if (!formula.eq ||
            !ValidIndex(
                p.index,
                std::min<size_t>(formula.eq->locals.size(), static_cast<size_t>(std::max(formula.eq->localCount, 0)))))
            return std::string();
        return formula.eq->locals[static_cast<size_t>(p.index)].name;
    }
    }
    return std::string();
}

std::string FitParameterTable::Description(int index) const
{
    if (!ValidIndex(index, m_state.modelParms.size()))
        return std::string();
    const PARMDESCRIPTOR* d = Descriptor(m_model, m_state.modelParms[static_cast<size_t>(index)]);
    return d && d->description ? std::string(d->description) : std::string();
}

// Returns not-a-number for whatever cannot be resolved, which ValueText then shows as "--".
double FitParameterTable::Value(const FitParameterOfRow& p) const
{
    const double none = std::numeric_limits<double>::quiet_NaN();
    switch (p.kind) {
    case FitParameterKind::Global:
        return ValidIndex(p.index, m_globals.values.size()) ? m_globals.values[static_cast<size_t>(p.index)] : none;
    case FitParameterKind::Model: {
        if (!ValidIndex(p.index, m_state.modelParms.size()))
            return none;
        const PARMDESCRIPTOR* d = Descriptor(m_model, m_state.modelParms[static_cast<size_t>(p.index)]);
        // Taking the absolute type lets parameters with the negated type be read as well; the
        // check guards the cast to double.
        return d && d->value && std::abs(d->type) == PARM_DOUBLE ? *static_cast<const double*>(d->value) : none;
    }
    case FitParameterKind::Local: {
        const FitFormula formula = m_graphs.formula(p.graph, p.formula);
        return LiveLocal(formula, p.index) ? formula.code->localValues[p.index] : none;
    }
    }
    return none;
}

// Applies the same checks as Value and silently ignores a parameter that cannot be resolved. It
// changes only the stored number; recomputing curves or running the model is left to the caller.
void FitParameterTable::Write(const FitParameterOfRow& p, double value)
{
    switch (p.kind) {
    case FitParameterKind::Global:
        if (ValidIndex(p.index, m_globals.values.size()))
            m_globals.values[static_cast<size_t>(p.index)] = value;
        return;
    case FitParameterKind::Model: {
        if (!ValidIndex(p.index, m_state.modelParms.size()))
            return;
        PARMDESCRIPTOR* d = Descriptor(m_model, m_state.modelParms[static_cast<size_t>(p.index)]);
        if (d && d->value && std::abs(d->type) == PARM_DOUBLE)
            *static_cast<double*>(d->value) = value;
        return;
    }
    case FitParameterKind::Local: {
        const FitFormula formula = m_graphs.formula(p.graph, p.formula);
        if (LiveLocal(formula, p.index))
            formula.code->localValues[p.index] = value;
        return;
    }
    }
}

// Besides formatting, updates the record: its undefined field takes the value's class, and a value
// that is not finite discards the standard error, so UncertaintyText shows "--" as well.
std::string FitParameterTable::ValueText(const FitParameterOfRow& p)
{
    const double value = Value(p);
    const int kind = ClassifyDouble(value);
    if (p.record) {
        p.record->undefined = kind;
        if (kind != 0)
            p.record->standardError = -1.0;
    }
    return kind == 0 ? ShortNumber(value) : std::string("--");
}

std::string FitParameterTable::UncertaintyText(const PARMFITDATA& record) const
{
    const double error = record.standardError;
    // A negative error marks one that is not available.
    if (!std::isfinite(error) || error < 0.0)
        return "--";
    // A negative or not-a-number variance gives -1, which selects the stored error below.
    const double bare = record.variance >= 0.0 ? std::sqrt(record.variance) : -1.0;
    const double scale = record.ssePerDf;
    // Without the parts the error was computed from, it shows as stored.
    if (bare < 0.0 || scale < 0.0)
        return ShortNumber(error);
    // Recomputed so that the text follows the current errorsAreSd option. With variance 0.04 and
    // ssePerDf 0.25 the bare error is 0.2: it shows as 0.2 with the option on and 0.1 with it off.
    // With ssePerDf 4 both give 0.4, because the option only prevents scaling the error down.
    const double shown = m_state.options.errorsAreSd && scale <= 1.0 ? bare : std::sqrt(scale) * bare;
    return ShortNumber(shown);
}

} // namespace analysis
