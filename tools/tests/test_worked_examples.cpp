// The worked examples of the model's manual, set up as DriftOptions leaves
// them (its page rules on the parameter block of the bundled model, taken
// over by the program's host) and run through the host: each result is held
// against the theory the manual quotes, within the margin the manual gives.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "blocks/ParameterBlock.h"
#include "blocks/RecordLayout.h"
#include "core/FormulaData.h"
#include "core/ModelHost.h"
#include "editor/AlgorithmSettings.h"
#include "editor/CarrierSets.h"
#include "editor/EditorStrings.h"
#include "editor/ExternalParameters.h"
#include "editor/InterfaceTransmission.h"
#include "editor/Photogeneration.h"
#include "editor/SheetRecords.h"
#include "model/testing/PinnedOutput.h"
#include "platform/SystemInfo.h"
#include "platform/testing/ScriptedMessageBoxes.h"

namespace {

constexpr double kElementaryCharge = 1.6021892e-19;   // C, as the model has it
constexpr double kVacuumPermittivity = 8.8541878e-12; // F/m
constexpr double kThickness = 1e-6;                   // m, the default layer
constexpr double kPermittivity = 3.0;                 // the default layer
constexpr double kHoleMobility = 1e-8;                // m^2/(V s): 1e-4 cm^2/(V s)

// Record 0's f(t) functions read here.
constexpr int kTotalCurrentDensity = 1; // A/cm^2
// A layer's f(t) function 5 and its first carrier's concentration profile.
constexpr int kRightEdgePotential = 5;
constexpr int kFirstCarrierConcentration = 1;

class WorkedExample : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(LoadFreshModel()); }

    // The bundled model with its default parameters, in a host of its own.
    void LoadFreshModel()
    {
        editor::RegisterEditorStrings();
        sheet.reset();
        host.reset();
        host = std::make_unique<ModelHost>(arrays);
        ASSERT_EQ(host->LoadModelLibrary(platform::programFolder() + "/libDriftKernel.so"), 1);
        auto block =
            editor::ReadParameterBlock(host->BuildParameterBlock(editor::BlockForm::Full), editor::BlockForm::Full);
        ASSERT_TRUE(block);
        sheet = std::make_unique<editor::SheetRecords>(std::move(*block));
    }

    // A carrier of layer 1 with a constant mobility (cm^2/(V s)); returns
    // its first parameter.
    int AddCarrier(int charge, double mobility)
    {
        EXPECT_TRUE(editor::ChangeCarrier(*sheet, 1, editor::SetAction::Append));
        const int carrier = sheet->m_records[1].groups[editor::group::Carrier].setCount - 1;
        const int first = editor::SetStart(sheet->m_records[1], editor::group::Carrier, carrier);
        if (sheet->IntegerAt(1, first + editor::carrierslot::Charge) != charge) {
            sheet->SetInteger(1, first + editor::carrierslot::Charge, charge);
            editor::CarrierChargeChanged(*sheet, 1, carrier);
        }
        sheet->SetNumber(1, first + editor::carrierslot::Mobility, mobility);
        return first;
    }

    // The interface transmission page: the selected carrier of layer 1 at
    // the left end (side 1 of the left interface) or the right end (side 0
    // of the right one) becomes an ohmic contact, held at `concentration`
    // (1/cm^3) when that is not negative.
    void OhmicEnd(bool left, double concentration = -1.0)
    {
        editor::InterfaceTransmission page(*sheet);
        page.ChooseInterface(0, left ? 0 : 1);
        const int side = left ? 1 : 0;
        page.ShowSide(side);
        ASSERT_TRUE(page.SetEdgeSetting(side, editor::edge::Ohmic));
        if (concentration >= 0.0) {
            page.SetConcentrationUsed(side, true);
            sheet->SetNumber(1, page.ConcentrationParm(side), concentration);
        }
    }

    // One pulse of `photons` per cm^2 at time `at`, absorbed by one spectral
    // component with `absorption` (1/cm) in layer 1, makes pairs of carriers
    // 0 and 1 with the yield 1.
    void LightPulse(double at, double photons, double absorption, bool leftExposed)
    {
        sheet->SelectSet(1, editor::group::Carrier, 0);
        ASSERT_TRUE(editor::ChangeSpectralComponent(*sheet, editor::SetAction::Append));
        const int component = editor::SetStart(sheet->m_records[0], editor::group::SpectralComponent, 0);
        sheet->SetNumber(0, component + editor::parm::FirstAbsorption + 1, absorption);
        ASSERT_TRUE(editor::ChangeCarrierProcess(*sheet, 1, editor::kPhotogenerationKind, editor::SetAction::Append));
        editor::InitialiseProcessLists(*sheet, 1, 0);
        ASSERT_TRUE(editor::SetSecondaryCarrier(*sheet, 1, editor::kPhotogenerationKind, 0, 1));
        ASSERT_TRUE(editor::ChooseFluxType(*sheet, 2)); // a sequence of short pulses
        const std::span<const editor::VoltageParameter> pulses = editor::FluxParameters(2);
        sheet->SetNumber(0, pulses[0].parm, at);
        sheet->SetNumber(0, pulses[1].parm, photons);
        sheet->SetNumber(0, pulses[2].parm, 1.0); // the next pulse after the run
        editor::SetExposedEdge(*sheet, leftExposed);
    }

    void SetSystem(int parm, double value) { sheet->SetNumber(0, parm, value); }

    // Apply in DriftOptions, then Start simulation up to `finalTime`, every
    // profile stored in double precision. What the run stored is held
    // against its stored results besides the theory.
    void Run(double finalTime)
    {
        host->ApplyFullParameterChanges(sheet->BuildFullChangeBlock());
        host->store().setPrecisionOptions(false, true);
        host->store().MarkModelFunctionsUpdated();
        host->model().services.tFinal = finalTime;
        host->setEditorCalled(true);
        host->StartStopSimulation(false, false);
        ASSERT_TRUE(host->simulationRunning());
        host->WaitForSimulation();
        EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
        ASSERT_GT(Points(), 1);
        const std::string name = std::string("manual_") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + std::to_string(runs++);
        EXPECT_EQ(drifttesting::CheckPinned(CURVIDOR_PINNED_DATA, name, drifttesting::RunOutput(host->model())), "");
    }

    int Points() const { return host->model().services.nTimes; }
    double Time(int point) const { return host->model().services.times.data[point]; }
    double TimeFunction(int record, int function, int point) const
    {
        return host->model().records[record].ftValues[function].data[point];
    }
    std::vector<double> Profile(int record, int function, int point) const
    {
        const LAYERRECORD& r = host->model().records[record];
        const int nodes = r.nodeCounts.data[point];
        if (r.fxDoublePrecision[function])
            return {r.fxDouble[function].data[point], r.fxDouble[function].data[point] + nodes};
        return {r.fxFloat[function].data[point], r.fxFloat[function].data[point] + nodes};
    }

    int runs = 0;
    ScriptedMessageBoxes boxes; // outlives the host
    UserArrays arrays;
    std::unique_ptr<ModelHost> host;
    std::unique_ptr<editor::SheetRecords> sheet;
};

// The page's "left (least x)" and "right (greatest x)": the pairs of one
// pulse, which stay where they are made, lie at the edge chosen.
TEST_F(WorkedExample, LightEntersAtTheExposedEdgeThePageNames)
{
    for (const bool left : {true, false}) {
        if (!left) {
            ASSERT_NO_FATAL_FAILURE(LoadFreshModel());
        }
        AddCarrier(1, 0.0);
        AddCarrier(-1, 0.0);
        LightPulse(1e-9, 1e9, 1e5, left);
        // Nothing changes before the pulse: a run stopped at the stationary state would end before it.
        editor::SetAlgorithmFlag(*sheet, editor::algorithm::StopWhenStationary, false);
        Run(2e-9);
        const std::vector<double> holes = Profile(1, kFirstCarrierConcentration, Points() - 1);
        ASSERT_GE(holes.size(), 2u);
        EXPECT_GT(left ? holes.front() : holes.back(), 1e4 * (left ? holes.back() : holes.front()))
            << (left ? "left" : "right") << " exposed: " << holes.front() << " at the left, " << holes.back()
            << " at the right";
    }
}

// The layer of the first run: 1 um charging through 1000 Ohm towards 1 V.
// The right edge's potential follows 1 - exp(-t / RC) with C = eps0 epsr S / d.
TEST_F(WorkedExample, RcChargingFollowsItsTimeConstant)
{
    SetSystem(editor::external::U1, 1.0);
    SetSystem(editor::external::Resistance, 1000.0);
    SetSystem(editor::algorithm::MinRGraph, 5.0);
    Run(1e-5);
    const double area = 1e-4; // m^2, the default electrode area of 1 cm^2
    const double tau = 1000.0 * kVacuumPermittivity * kPermittivity * area / kThickness;
    ASSERT_EQ(Points(), 6);
    for (int point = 0; point < Points(); ++point)
        EXPECT_NEAR(TimeFunction(1, kRightEdgePotential, point), -std::expm1(-Time(point) / tau), 1e-6)
            << "t = " << Time(point);
}

// Holes injected by an ohmic contact held at 1e18 cm^-3 into 1 um at
// 100 V: the steady current lies a little above Mott-Gurney's
// 9/8 eps mu V^2 / d^3, by the diffusion current near the contact.
TEST_F(WorkedExample, SpaceChargeLimitedCurrentApproachesMottGurney)
{
    const double voltage = 100.0;
    AddCarrier(1, kHoleMobility * 1e4);
    OhmicEnd(true, 1e18);
    OhmicEnd(false);
    // The grid finest at the injecting contact.
    sheet->SetNumber(1, editor::algorithm::IntervalRatio, 20.0);
    editor::SetNodeInterval(*sheet, 1, editor::algorithm::LeftInterval, false);
    editor::SetNodeInterval(*sheet, 1, editor::algorithm::RightInterval, true);
    SetSystem(editor::algorithm::MaxChange, 0.01);
    SetSystem(editor::external::U0, voltage);
    const double transit = kThickness * kThickness / (kHoleMobility * voltage);
    Run(10 * transit);
    const double mottGurney = 9.0 / 8.0 * kVacuumPermittivity * kPermittivity * kHoleMobility * voltage * voltage /
        std::pow(kThickness, 3) * 1e-4; // A/cm^2
    const double current = TimeFunction(0, kTotalCurrentDensity, Points() - 1);
    EXPECT_GT(current, mottGurney);
    EXPECT_LT(current, 1.04 * mottGurney);
    // Steady: the last two transit times changed it by less than 1e-4.
    EXPECT_NEAR(TimeFunction(0, kTotalCurrentDensity, Points() * 8 / 10), current, 1e-4 * current);
}

// A pulse of 1e9 photons per cm^2 absorbed within 0.1 um of the left
// electrode at 10 V: the holes cross 1 um with v = mu V / d and carry
// e N v / d until the first of them reach the right electrode; the current
// falls to half once the holes that started ln 2 / alpha deep have crossed.
TEST_F(WorkedExample, TimeOfFlightCurrentFallsAfterTheTransitTime)
{
    const double voltage = 10.0, pulse = 1e-7, photons = 1e13 /* per m^2 */, alpha = 1e7 /* 1/m */;
    AddCarrier(1, kHoleMobility * 1e4);
    AddCarrier(-1, 0.0); // electrons stay where they are made
    LightPulse(pulse, photons * 1e-4, alpha * 1e-2, true);
    OhmicEnd(false); // holes leave at the right electrode
    SetSystem(editor::algorithm::MaxChange, 0.01);
    SetSystem(editor::algorithm::MinRGraph, 200.0);
    SetSystem(editor::external::U0, voltage);
    Run(2e-5);
    const double velocity = kHoleMobility * voltage / kThickness;
    const double plateau =
        kElementaryCharge * photons * -std::expm1(-alpha * kThickness) * velocity / kThickness * 1e-4;
    int point = 1;
    while (point < Points() && Time(point) < pulse + 2e-7)
        ++point;
    ASSERT_LT(point, Points());
    EXPECT_NEAR(TimeFunction(0, kTotalCurrentDensity, point), plateau, 5e-3 * plateau);
    while (point < Points() && TimeFunction(0, kTotalCurrentDensity, point) > plateau / 2)
        ++point;
    ASSERT_LT(point, Points());
    const double above = TimeFunction(0, kTotalCurrentDensity, point - 1);
    const double below = TimeFunction(0, kTotalCurrentDensity, point);
    const double half = Time(point - 1) + (above - plateau / 2) / (above - below) * (Time(point) - Time(point - 1));
    const double crossing = (kThickness - std::log(2.0) / alpha) / velocity;
    EXPECT_NEAR(half - pulse, crossing, 0.03 * crossing);
}

} // namespace
