// The worked examples of the model's manual, set up as DriftOptions leaves
// them and run through the program's host (tools/WorkedExamples): each
// result is held against the theory the manual quotes, within the margin
// the manual gives, and the manual as built shows the numbers of these runs.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "editor/AlgorithmSettings.h"
#include "editor/ExternalParameters.h"
#include "model/testing/PinnedOutput.h"
#include "platform/SystemInfo.h"
#include "platform/TextFormat.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tools/WorkedExamples.h"

namespace {

using namespace modelmanual;

constexpr double kHoleMobility = 1e-8; // m^2/(V s): 1e-4 cm^2/(V s)

class WorkedExample : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(LoadFreshModel()); }

    // The bundled model with its default parameters, in a host of its own.
    void LoadFreshModel()
    {
        model.reset();
        model = std::make_unique<ExampleModel>(platform::programFolder() + "/libDriftKernel.so");
        ASSERT_TRUE(model->loaded()) << (boxes.shown.empty() ? "" : boxes.shown.front().text);
    }

    // Apply in DriftOptions, then Start simulation up to `finalTime`, every
    // profile stored in double precision. What the run stored is held
    // against its stored results besides the theory.
    void Run(double finalTime)
    {
        model->StoreProfilesInDoublePrecision();
        ASSERT_TRUE(model->Run(finalTime));
        EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
        const std::string name = std::string("manual_") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + std::to_string(runs++);
        EXPECT_EQ(drifttesting::CheckPinned(CURVIDOR_PINNED_DATA, name, drifttesting::RunOutput(model->output())), "");
    }

    int runs = 0;
    ScriptedMessageBoxes boxes; // outlives the host
    std::unique_ptr<ExampleModel> model;
};

// The manual's text as the build wrote it.
std::string BuiltManual()
{
    std::ifstream file(CURVIDOR_MODEL_MANUAL_MARKDOWN, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The page's "left (least x)" and "right (greatest x)": the pairs of one
// pulse, which stay where they are made, lie at the edge chosen.
TEST_F(WorkedExample, LightEntersAtTheExposedEdgeThePageNames)
{
    for (const bool left : {true, false}) {
        if (!left) {
            ASSERT_NO_FATAL_FAILURE(LoadFreshModel());
        }
        model->AddCarrier(1, 0.0);
        model->AddCarrier(-1, 0.0);
        ASSERT_TRUE(model->LightPulse(1e-9, 1e9, 1e5, left));
        // Nothing changes before the pulse: a run stopped at the stationary state would end before it.
        editor::SetAlgorithmFlag(model->sheet(), editor::algorithm::StopWhenStationary, false);
        Run(2e-9);
        const std::vector<double> holes = model->Profile(1, kFirstCarrierConcentration, model->Points() - 1);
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
    RcCharging::SetUp(*model);
    Run(RcCharging::kFinalTime);
    ASSERT_EQ(model->Points(), 6);
    for (int point = 0; point < model->Points(); ++point)
        EXPECT_NEAR(model->TimeFunction(1, kRightEdgePotential, point),
                    -std::expm1(-model->Time(point) / RcCharging::TimeConstant()), 1e-6)
            << "t = " << model->Time(point);
}

// Holes injected by an ohmic contact held at 1e18 cm^-3 into 1 um at
// 100 V: the steady current lies a little above Mott-Gurney's
// 9/8 eps mu V^2 / d^3, by the diffusion current near the contact.
TEST_F(WorkedExample, SpaceChargeLimitedCurrentApproachesMottGurney)
{
    const double voltage = 100.0;
    model->AddCarrier(1, kHoleMobility * 1e4);
    ASSERT_TRUE(model->OhmicEnd(true, 1e18));
    ASSERT_TRUE(model->OhmicEnd(false));
    // The grid finest at the injecting contact.
    model->sheet().SetNumber(1, editor::algorithm::IntervalRatio, 20.0);
    editor::SetNodeInterval(model->sheet(), 1, editor::algorithm::LeftInterval, false);
    editor::SetNodeInterval(model->sheet(), 1, editor::algorithm::RightInterval, true);
    model->SetSystem(editor::algorithm::MaxChange, 0.01);
    model->SetSystem(editor::external::U0, voltage);
    const double transit = kThickness * kThickness / (kHoleMobility * voltage);
    Run(10 * transit);
    const double mottGurney = 9.0 / 8.0 * kVacuumPermittivity * kPermittivity * kHoleMobility * voltage * voltage /
        std::pow(kThickness, 3) * 1e-4; // A/cm^2
    const int points = model->Points();
    const double current = model->TimeFunction(0, kTotalCurrentDensity, points - 1);
    EXPECT_GT(current, mottGurney);
    EXPECT_LT(current, 1.04 * mottGurney);
    // Steady: the last two transit times changed it by less than 1e-4.
    EXPECT_NEAR(model->TimeFunction(0, kTotalCurrentDensity, points * 8 / 10), current, 1e-4 * current);
}

// A pulse of 1e9 photons per cm^2 absorbed within 0.1 um of the left
// electrode at 10 V: the holes cross 1 um with v = mu V / d and carry
// e N v / d until the first of them reach the right electrode; the current
// falls to half once the holes that started ln 2 / alpha deep have crossed.
TEST_F(WorkedExample, TimeOfFlightCurrentFallsAfterTheTransitTime)
{
    ASSERT_TRUE(TimeOfFlight::SetUp(*model));
    Run(TimeOfFlight::kFinalTime);
    const double plateau = TimeOfFlight::Plateau();
    int point = 1;
    while (point < model->Points() && model->Time(point) < TimeOfFlight::kFlash + 2e-7)
        ++point;
    ASSERT_LT(point, model->Points());
    EXPECT_NEAR(model->TimeFunction(0, kTotalCurrentDensity, point), plateau, 5e-3 * plateau);
    const double half = TimeOfFlight::HalfTime(*model);
    ASSERT_GT(half, 0.0);
    EXPECT_NEAR(half, TimeOfFlight::HalfCrossing(), 0.03 * TimeOfFlight::HalfCrossing());
}

// The manual as built shows what these runs give: every row of the
// examples' tables, and the half time the text quotes, read off the run.
TEST_F(WorkedExample, TheManualShowsTheNumbersOfTheRuns)
{
    const std::string manual = BuiltManual();
    ASSERT_FALSE(manual.empty()) << CURVIDOR_MODEL_MANUAL_MARKDOWN;
    EXPECT_EQ(manual.find("[[table: "), std::string::npos);
    EXPECT_EQ(manual.find("[[value: "), std::string::npos);
    auto expectRow = [&](const std::string& row) {
        EXPECT_NE(manual.find("\n" + row + "\n"), std::string::npos) << row;
    };

    // The runs as the manual's build makes them (the examples' own tests
    // hold the same runs against their stored results).
    RcCharging::SetUp(*model);
    ASSERT_TRUE(model->Run(RcCharging::kFinalTime));
    for (int point = 0; point < model->Points(); ++point)
        expectRow("| " + platform::formatDouble(model->Time(point) * 1e6, "%.10g") + " | " +
                  platform::formatDouble(model->TimeFunction(1, kRightEdgePotential, point), "%.10g") + " | " +
                  platform::formatDouble(-std::expm1(-model->Time(point) / RcCharging::TimeConstant()), "%.10g") +
                  " | " + platform::formatDouble(model->TimeFunction(0, kTotalCurrentDensity, point), "%.10g") + " |");

    ASSERT_NO_FATAL_FAILURE(LoadFreshModel());
    ASSERT_TRUE(TimeOfFlight::SetUp(*model));
    ASSERT_TRUE(model->Run(TimeOfFlight::kFinalTime));
    for (int point = 0; point < model->Points(); ++point) {
        const double after = (model->Time(point) - TimeOfFlight::kFlash) * 1e6;
        if (std::fabs(after - 9.0) > 1e-6 && std::fabs(after - 11.0) > 1e-6)
            continue; // two rows of the table: the fall and its tail
        expectRow("| " + platform::formatDouble(model->Time(point) * 1e6, "%.4g") + " | " +
                  platform::formatDouble(model->TimeFunction(0, kTotalCurrentDensity, point), "%.4e") + " |");
    }
    const std::string half = platform::formatDouble(TimeOfFlight::HalfTime(*model) * 1e6, "%.4g");
    EXPECT_NE(manual.find("half its plateau " + half + " us after the"), std::string::npos) << half;
}

} // namespace
