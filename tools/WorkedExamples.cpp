/*
 * Fills the table and value placeholders of a text with numbers from simulations it runs itself.
 * ExpandWorkedExamples goes through the source line by line and asks ExampleRuns for results; that
 * class sets up a fresh ExampleModel, hands it to the function listed in Examples and keeps the
 * outcome for later mentions. A model is used in a fixed order: check loaded(), change parameters,
 * call Run, then read the stored points. SetSystem, AddCarrier, OhmicEnd and LightPulse work on
 * the sheet alone, and Run carries the sheet's changes to the host before it starts the
 * simulation.
 */
#include "tools/WorkedExamples.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "blocks/ParameterBlock.h"
#include "blocks/RecordLayout.h"
#include "editor/AlgorithmSettings.h"
#include "editor/CarrierSets.h"
#include "editor/EditorStrings.h"
#include "editor/ExternalParameters.h"
#include "editor/InterfaceTransmission.h"
#include "editor/Photogeneration.h"
#include "platform/TextFormat.h"
#include "tools/ManualPlaceholders.h"

namespace modelmanual {

// A library that does not load or a block that cannot be read leaves m_sheet null, which is what
// loaded() reports. The methods that change parameters, and Run, dereference the sheet without a
// check, so they may be called only on a loaded model.
ExampleModel::ExampleModel(const std::string& libraryPath)
    : m_host(std::make_unique<ModelHost>(m_arrays))
{
    editor::RegisterEditorStrings();
    if (m_host->LoadModelLibrary(libraryPath) != 1)
        return;
    auto block =
        editor::ReadParameterBlock(m_host->BuildParameterBlock(editor::BlockForm::Full), editor::BlockForm::Full);
    if (block)
        m_sheet = std::make_unique<editor::SheetRecords>(std::move(*block));
}

void ExampleModel::SetSystem(int parm, double value)
{
    m_sheet->SetNumber(0, parm, value);
}

int ExampleModel::AddCarrier(int charge, double mobility)
{
    editor::SheetRecords& sheet = *m_sheet;
    if (!editor::ChangeCarrier(sheet, 1, editor::SetAction::Append))
        return -1;
    // The appended set is the last of its group, so its number is the new count less one.
    const int carrier = sheet.m_records[1].groups[editor::group::Carrier].setCount - 1;
    const int first = editor::SetStart(sheet.m_records[1], editor::group::Carrier, carrier);
    // CarrierChargeChanged runs only when the charge really differs from the one the new set came
    // with, and after the new charge is in the sheet.
    if (sheet.IntegerAt(1, first + editor::carrierslot::Charge) != charge) {
        sheet.SetInteger(1, first + editor::carrierslot::Charge, charge);
        editor::CarrierChargeChanged(sheet, 1, carrier);
    }
    // The mobility is written after the charge has been dealt with, so it is the last word on that
    // slot.
    sheet.SetNumber(1, first + editor::carrierslot::Mobility, mobility);
    return first;
}

// Acts on whichever carrier of layer 1 is selected in the sheet, so the selection has to be right
// before the call. A concentration of 0 is a real setting; only a negative one leaves the
// contact's concentration alone.
bool ExampleModel::OhmicEnd(bool left, double concentration)
{
    editor::InterfaceTransmission page(*m_sheet);
    page.ChooseInterface(0, left ? 0 : 1);
    const int side = left ? 1 : 0;
    page.ShowSide(side);
    if (!page.SetEdgeSetting(side, editor::edge::Ohmic))
        return false;
    if (concentration >= 0.0) {
        page.SetConcentrationUsed(side, true);
        m_sheet->SetNumber(1, page.ConcentrationParm(side), concentration);
    }
    return true;
}

// Needs carriers 0 and 1 to exist already, since it selects the first and names the second as its
// partner. A false return can leave the sheet partly changed, because the steps already taken are
// not undone.
bool ExampleModel::LightPulse(double at, double photons, double absorption, bool leftExposed)
{
    editor::SheetRecords& sheet = *m_sheet;
    sheet.SelectSet(1, editor::group::Carrier, 0);
    if (!editor::ChangeSpectralComponent(sheet, editor::SetAction::Append))
        return false;
    // Set 0 is the component just appended only if record 0 had none before, so the method suits
    // one call per model.
    const int component = editor::SetStart(sheet.m_records[0], editor::group::SpectralComponent, 0);
    sheet.SetNumber(0, component + editor::parm::FirstAbsorption + 1, absorption);
    if (!editor::ChangeCarrierProcess(sheet, 1, editor::kPhotogenerationKind, editor::SetAction::Append))
        return false;
    editor::InitialiseProcessLists(sheet, 1, 0);
    if (!editor::SetSecondaryCarrier(sheet, 1, editor::kPhotogenerationKind, 0, 1) ||
        !editor::ChooseFluxType(sheet, 2)) // a sequence of short pulses
        return false;
    const std::span<const editor::VoltageParameter> pulses = editor::FluxParameters(2);
    sheet.SetNumber(0, pulses[0].parm, at);
    sheet.SetNumber(0, pulses[1].parm, photons);
    // An interval of 1 s is far longer than the 20 us time-of-flight run, so just one pulse falls
    // within it.
    sheet.SetNumber(0, pulses[2].parm, 1.0); // the next pulse after the run
    editor::SetExposedEdge(sheet, leftExposed);
    return true;
}

void ExampleModel::StoreProfilesInDoublePrecision()
{
    m_host->store().setPrecisionOptions(false, true);
    m_host->store().MarkModelFunctionsUpdated();
}

// The sheet's changes reach the host only here; a parameter set after this call has no effect
// until the next Run.
bool ExampleModel::Run(double finalTime)
{
    m_host->ApplyFullParameterChanges(m_sheet->BuildFullChangeBlock());
    // Written after the change block is applied, so that the caller's end time stands over
    // anything the block brings.
    m_host->model().services.tFinal = finalTime;
    m_host->setEditorCalled(true);
    m_host->StartStopSimulation(false, false);
    if (!m_host->simulationRunning())
        return false;
    // The results may be read only after this wait, as the simulation can still be running when
    // the start call returns.
    m_host->WaitForSimulation();
    return Points() > 1;
}

// The node count is looked up for the given point, so profiles of different points may differ in
// length. The values lie in either the double or the float array, as the flag of the function
// tells; floats are widened on the way out.
std::vector<double> ExampleModel::Profile(int record, int function, int point) const
{
    const LAYERRECORD& r = m_host->model().records[record];
    const int nodes = r.nodeCounts.data[point];
    if (r.fxDoublePrecision[function])
        return {r.fxDouble[function].data[point], r.fxDouble[function].data[point] + nodes};
    return {r.fxFloat[function].data[point], r.fxFloat[function].data[point] + nodes};
}

// The time constant is 1000 Ohm times about 2.656e-9 F, or 2.66 us, so the 10 us run covers nearly
// four of them.
void RcCharging::SetUp(ExampleModel& model)
{
    model.SetSystem(editor::external::U1, kVoltage);
    model.SetSystem(editor::external::Resistance, kResistance);
    model.SetSystem(editor::algorithm::MinRGraph, 5.0); // a point every 2 us
}

// With the constants given, ln 2 / alpha is 0.0693 um, which leaves 0.9307 um to cross at 0.1 m/s:
// about 9.31 us.
double TimeOfFlight::HalfCrossing()
{
    return (kThickness - std::log(2.0) / kAbsorption) / Velocity();
}

// The expm1 term is the share of photons absorbed within the layer, 1 - exp(-10) or 0.99995 here.
// The final 1e-4 turns A/m^2 into A/cm^2, giving about 1.602e-5.
double TimeOfFlight::Plateau()
{
    return kElementaryCharge * kPhotons * -std::expm1(-kAbsorption * kThickness) * Velocity() / kThickness * 1e-4;
}

bool TimeOfFlight::SetUp(ExampleModel& model)
{
    // The positive carrier has to come first: LightPulse works on carrier 0 and pairs it with
    // carrier 1. The factor 1e4 turns m^2 into cm^2, so 1e-8 becomes 1e-4 cm^2/(V s).
    if (model.AddCarrier(1, kMobility * 1e4) < 0 || model.AddCarrier(-1, 0.0) < 0) // electrons stay where made
        return false;
    // LightPulse goes before OhmicEnd because it selects carrier 0, the holes, and OhmicEnd acts
    // on the selected carrier. Per cm^2 the photons are 1e9, and the absorption is 1e5 per cm.
    if (!model.LightPulse(kFlash, kPhotons * 1e-4, kAbsorption * 1e-2, true) || !model.OhmicEnd(false))
        return false; // holes leave at the right electrode
    model.SetSystem(editor::algorithm::MaxChange, 0.01);
    model.SetSystem(editor::algorithm::MinRGraph, 200.0); // a point every 0.1 us
    model.SetSystem(editor::external::U0, kVoltage);
    return true;
}

double TimeOfFlight::HalfTime(const ExampleModel& model)
{
    const double half = Plateau() / 2;
    // Starting at 1 makes sure there is a point before the crossing to interpolate from.
    int point = 1;
    // Skips everything up to 0.2 us after the flash, so that the low current before the pulse is
    // not taken for the fall.
    while (point < model.Points() && model.Time(point) < kFlash + 2e-7)
        ++point;
    while (point < model.Points() && model.TimeFunction(0, kTotalCurrentDensity, point) > half)
        ++point;
    if (point >= model.Points())
        return -1.0;
    const double above = model.TimeFunction(0, kTotalCurrentDensity, point - 1);
    const double below = model.TimeFunction(0, kTotalCurrentDensity, point);
    const double t0 = model.Time(point - 1), t1 = model.Time(point);
    // Linear interpolation between the two points around the crossing: with half at 0.8, above at
    // 1.0 and below at 0.6, the crossing lies midway between t0 and t1. Subtracting kFlash makes
    // the time count from the flash.
    return t0 + (above - half) / (above - below) * (t1 - t0) - kFlash;
}

namespace {

// An example's results as the manual shows them.
struct ExampleResult {
    std::string table;
    std::map<std::string, std::string> values;
};

std::string Number(double value, const char* conversion)
{
    return platform::formatDouble(value, conversion);
}

// Every stored point: the right edge's potential against 1 - exp(-t / RC),
// and the current density.
bool RcResult(ExampleModel& model, ExampleResult& result)
{
    RcCharging::SetUp(model);
    if (!model.Run(RcCharging::kFinalTime))
        return false;
    result.table = "| t (us) | 01: Right edge potential (V) | 1 - exp(-t/τ) | Total current density (A/cm^2) |\n"
                   "|---|---|---|---|\n";
    // Collects the largest absolute difference in volts over the stored points; since kVoltage is
    // 1 V, the expected curve needs no scaling.
    double deviation = 0.0;
    for (int point = 0; point < model.Points(); ++point) {
        const double t = model.Time(point);
        const double potential = model.TimeFunction(1, kRightEdgePotential, point);
        const double expected = -std::expm1(-t / RcCharging::TimeConstant());
        deviation = std::max(deviation, std::fabs(potential - expected));
        result.table += "| " + Number(t * 1e6, "%.10g") + " | " + Number(potential, "%.10g") + " | " +
            Number(expected, "%.10g") + " | " + Number(model.TimeFunction(0, kTotalCurrentDensity, point), "%.10g") +
            " |\n";
    }
    result.values["deviation"] = Number(deviation, "%.1g");
    return true;
}

// The current at the flash and at the times the table names after it, the
// plateau's largest deviation over its first 4 us (rounded up), the time
// the current falls to half the plateau, how much earlier that is than the
// drift alone has it, and the mobility it gives.
bool TimeOfFlightResult(ExampleModel& model, ExampleResult& result)
{
    using T = TimeOfFlight;
    if (!T::SetUp(model) || !model.Run(T::kFinalTime))
        return false;
    const double plateau = T::Plateau();
    // A linear search for the stored point closest in time; on a tie the earlier point stays, as
    // only a strictly smaller distance replaces it.
    auto pointNear = [&](double t) {
        int nearest = 0;
        for (int point = 1; point < model.Points(); ++point)
            if (std::fabs(model.Time(point) - t) < std::fabs(model.Time(nearest) - t))
                nearest = point;
        return nearest;
    };
    result.table = "| t (us) | Total current density (A/cm^2) |\n|---|---|\n";
    for (const double after : {0.0, 1.0, 4.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0}) {
        const int point = pointNear(T::kFlash + after * 1e-6);
        // The table shows the time of the stored point, which can differ from the time asked for.
        result.table += "| " + Number(model.Time(point) * 1e6, "%.4g") + (after == 0.0 ? " (the flash)" : "") + " | " +
            Number(model.TimeFunction(0, kTotalCurrentDensity, point), "%.4e") + " |\n";
    }
    double deviation = 0.0;
    for (int point = 0; point < model.Points(); ++point)
        if (model.Time(point) >= T::kFlash && model.Time(point) <= T::kFlash + 4e-6)
            deviation =
                std::max(deviation, std::fabs(model.TimeFunction(0, kTotalCurrentDensity, point) / plateau - 1));
    const double half = T::HalfTime(model);
    // Without a crossing HalfTime gives -1, and the values derived from it below would mean
    // nothing, so the example counts as not run.
    if (half <= 0.0)
        return false;
    // Gives percent with one decimal, rounded up so that the quoted figure is never below the
    // deviation found: 0.0123 becomes 12.3, then 13, then "1.3".
    result.values["plateau-deviation"] = Number(std::ceil(deviation * 1000) / 10, "%.1f");
    result.values["half-time"] = Number(half * 1e6, "%.4g");
    // The lead in percent of the ideal time: a half time of 9 us against 9.307 us gives "3.3".
    result.values["half-early"] = Number((1 - half / T::HalfCrossing()) * 100, "%.2g");
    // HalfCrossing solved for the mobility: a half time equal to HalfCrossing() would give back
    // kMobility exactly. The factor 1e4 then turns m^2 into cm^2.
    const double mobility = kThickness * (kThickness - std::log(2.0) / T::kAbsorption) / (T::kVoltage * half);
    result.values["mobility"] = Number(mobility * 1e4, "%.3e");
    return true;
}

// The keys are the ids that placeholders use. A new example needs an entry here, with a function
// that sets up the model, runs it and fills the result.
const std::map<std::string, std::function<bool(ExampleModel&, ExampleResult&)>>& Examples()
{
    static const std::map<std::string, std::function<bool(ExampleModel&, ExampleResult&)>> examples = {
        {"rc", RcResult}, {"time-of-flight", TimeOfFlightResult}};
    return examples;
}

// Runs each example once, on its first mention.
class ExampleRuns {
public:
    explicit ExampleRuns(const std::string& libraryPath)
        : m_libraryPath(libraryPath)
    {
    }
    // The result of example `id`, or null after `problem` was set.
    const ExampleResult* Result(const std::string& id, std::string& problem)
    {
        const auto done = m_results.find(id);
        if (done != m_results.end())
            return &done->second;
        const auto example = Examples().find(id);
        if (example == Examples().end()) {
            problem = "no example \"" + id + "\"";
            return nullptr;
        }
        // A model of its own for each example keeps the settings of one from reaching another.
        ExampleModel model(m_libraryPath);
        ExampleResult result;
        if (!model.loaded() || !example->second(model, result)) {
            problem = "the example \"" + id + "\" did not run";
            return nullptr;
        }
        // A std::map does not move its elements when others are added, so the returned pointer
        // stays good while this object lives. Failures are not stored.
        return &m_results.emplace(id, std::move(result)).first->second;
    }

private:
    std::string m_libraryPath;
    std::map<std::string, ExampleResult> m_results;
};

// The line with each "[[value: ID.NAME]]" replaced by that number.
std::string ExpandValues(std::string line, ExampleRuns& runs, std::string& problem)
{
    static const std::string kOpen = "[[value: ", kClose = "]]";
    for (size_t at = line.find(kOpen); at != std::string::npos && problem.empty(); at = line.find(kOpen, at)) {
        const size_t close = line.find(kClose, at);
        // A placeholder without its closing brackets yields an empty name, which has no dot and so
        // ends as a problem below.
        const std::string name =
            line.substr(at + kOpen.size(), close == std::string::npos ? 0 : close - at - kOpen.size());
        // The first dot divides the name: "rc.deviation" asks example "rc" for its value
        // "deviation".
        const size_t dot = name.find('.');
        const ExampleResult* result = dot == std::string::npos ? nullptr : runs.Result(name.substr(0, dot), problem);
        const auto value =
            result ? result->values.find(name.substr(dot + 1)) : std::map<std::string, std::string>::const_iterator();
        if (!result || value == result->values.end()) {
            // A problem already set by Result says more about the cause and is kept.
            if (problem.empty())
                problem = "no value \"" + name + "\"";
            break;
        }
        line.replace(at, close + kClose.size() - at, value->second);
        // The search goes on behind the inserted number, so inserted text is not scanned again.
        at += value->second.size();
    }
    return line;
}

} // namespace

ExampleText ExpandWorkedExamples(const std::string& source, const std::string& libraryPath)
{
    ExampleRuns runs(libraryPath);
    ExampleText expanded;
    for (const std::string_view line : LinesOf(source)) {
        const std::optional<std::string> id = PlaceholderOf(line, "table");
        if (!id) {
            expanded.text += ExpandValues(std::string(line), runs, expanded.problem);
        } else if (const ExampleResult* result = runs.Result(*id, expanded.problem)) {
            expanded.text += result->table;
        }
        // Stops at the first problem, leaving the text incomplete; a caller has to look at
        // `problem` before using it.
        if (!expanded.problem.empty())
            break;
    }
    return expanded;
}

} // namespace modelmanual
