// The worked examples of the model's manual, set up as DriftOptions leaves
// them (its page rules on the parameter block of the bundled model, taken
// over by the program's host) and run through the host: each result is held
// against the theory the manual quotes, within the margin the manual gives.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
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
    void SetUp() override
    {
        editor::RegisterEditorStrings();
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

    // Apply in DriftOptions, then Start simulation up to `finalTime`.
    void Run(double finalTime)
    {
        host->ApplyFullParameterChanges(sheet->BuildFullChangeBlock());
        host->model().services.tFinal = finalTime;
        host->setEditorCalled(true);
        host->StartStopSimulation(false, false);
        ASSERT_TRUE(host->simulationRunning());
        host->WaitForSimulation();
        EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
        ASSERT_GT(Points(), 1);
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
        SetUp();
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

} // namespace
