// Reading the run parameters: units, rules of record 0, carriers, process and
// trap sets, the questions with their texts, and reference errors.
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "RunFixture.h"
#include "model/ProcessSets.h"

using namespace drift;
using testhost::FakeHost;
using testhost::RunFixture;

namespace {

// The values a Windows message box returns for its Yes and No buttons. The tests script them as
// answers to the questions that Read() puts to the user.
constexpr int Yes = 6;
constexpr int No = 7;

// Group counts from group 1 on.
enum { Tr, Gen, Rec, Trap, Cap, Rel, State, ITrap, ICap, IRel, IState, Photo, Region, GroupsAfterCarriers };
// Turns pairs of group and count into the full list that RunFixture::Layer takes, with 0 for each
// group that is not named. Counts({{Trap, 1}, {Rel, 1}, {State, 2}}) gives 13 entries with 1 at
// index 3, 1 at index 5 and 2 at index 6. The order of the enum is therefore the order of the
// groups in the layer. A group named twice keeps its last count, and an index outside the enum is
// not checked.
std::vector<int> Counts(std::initializer_list<std::pair<int, int>> counts)
{
    std::vector<int> all(GroupsAfterCarriers, 0);
    for (auto [g, n] : counts)
        all[g] = n;
    return all;
}

// A bulk (or interface) trap `trap` with states of the given charges.
void States(RunFixture& f, int chargeGroup, int firstSet, int trap, std::initializer_list<int> charges)
{
    // Each charge takes one parameter set: field 1 is the trap, field 2 the index of the state
    // within that trap, field 3 its charge. With firstSet 0 and charges {0, 1, -1}, sets 0 to 2
    // get the indices 0 to 2. The sets must already be counted in the layer under State or IState,
    // because this helper writes their fields and adds no counts.
    int index = 0;
    for (int charge : charges) {
        f.Set(1, chargeGroup, firstSet + index, 1, trap);
        f.Set(1, chargeGroup, firstSet + index, 2, index);
        f.Set(1, chargeGroup, firstSet + index, 3, charge);
        ++index;
    }
}

} // namespace

// Reads one fixture twice. The first pass covers the limits, the flags and the unit conversions;
// the second changes two slots and shows that the values derived from them are worked out anew
// instead of staying from the pass before.
TEST(RunReading, SystemRecordRulesAndUnits)
{
    RunFixture f;
    f.SetPlain(0, 0, 0.0);  // maxChange: no limit
    f.SetPlain(0, 1, -5.0); // dtMax: no limit
    f.SetPlain(0, 4, 2.0);
    // Any positive value has to count as set: 0.5 must give 1, which a plain conversion to an
    // integer would turn into 0.
    f.SetPlain(0, 9, 0.5);
    // 2.6 is read as 3. The second pass gives 2.4, which is read as 0 and not as 2, so the setting
    // is either at least 3 or off.
    f.SetPlain(0, 56, 2.6);
    f.SetPlain(0, 18, 3.0);
    f.SetPlain(0, 25, 2.0);
    ASSERT_EQ(f.Read(), ReadOutcome::Continue);
    const SystemParameters& s = f.state->system;
    EXPECT_EQ(s.maxChange, 1e150);
    EXPECT_EQ(s.dtMax, 1e150);
    EXPECT_EQ(s.dtMaxGraph, 2.0);
    EXPECT_EQ(s.positiveFlag9, 1);
    EXPECT_EQ(s.concentrationSmoothing, 3);
    // Lengths come in micrometres and areas in square centimetres: 3.0 becomes 3e-6 m and 2.0
    // becomes 2e-4 m^2.
    EXPECT_DOUBLE_EQ(s.leftEdge, 3e-6);
    EXPECT_DOUBLE_EQ(s.electrodeArea, 2e-4);
    // The test sets no temperature, so this also pins the 300 K that the fixture starts from.
    EXPECT_DOUBLE_EQ(s.kT, 300 * phys::Boltzmann);

    f.SetPlain(0, 9, -1.0);
    f.SetPlain(0, 56, 2.4);
    ASSERT_EQ(f.Read(), ReadOutcome::Continue);
    EXPECT_EQ(f.state->system.positiveFlag9, 0);
    EXPECT_EQ(f.state->system.concentrationSmoothing, 0);
}

// Slots 20, 21 and 24 hold three different potentials, so the result tells which slot it came
// from. With side 1 and fixed 1 it is slot 21 (2.0), with side 1 and fixed 0 it is slot 24 (3.0),
// and with side 0 and fixed 1 it is slot 20 (1.0).
TEST(RunReading, SourcePotentialFollowsTheTwoSwitches)
{
    struct Case {
        int side, fixed;
        double expected;
    };
    for (const Case c : {Case{1, 1, 2.0}, Case{1, 0, 3.0}, Case{0, 1, 1.0}}) {
        RunFixture f;
        f.SetPlain(0, 20, 1.0);
        f.SetPlain(0, 21, 2.0);
        f.SetPlain(0, 24, 3.0);
        f.SetPlain(0, 22, c.side);
        f.SetPlain(0, 23, c.fixed);
        ASSERT_EQ(f.Read(), ReadOutcome::Continue);
        EXPECT_EQ(f.state->system.sourcePotential, c.expected) << c.side << c.fixed;
    }
}

TEST(RunReading, SpectralWeightsAreNormalised)
{
    RunFixture f;
    f.host.SetSpectralComponents(2);
    f.Set(0, 0, 0, 1, 1.0);
    f.Set(0, 0, 1, 1, 3.0);
    f.Set(0, 0, 1, 3, 5.0); // absorption in record 1, per cm
    ASSERT_EQ(f.Read(), ReadOutcome::Continue);
    // The weights are divided by their sum: 1 and 3 add up to 4, which gives 0.25 and 0.75. The
    // absorption of 5 per cm becomes 500 per m.
    EXPECT_EQ(f.state->system.componentWeights, (std::vector<double>{0.25, 0.75}));
    EXPECT_DOUBLE_EQ(f.state->system.absorption[1][1], 500.0);
}

// The fixture's layer has two carriers, 0 of charge +1 and 1 of charge -1. Most settings here go
// to carrier 0, so carrier 1 shows what a carrier with untouched fields reads as.
TEST(RunReading, CarrierConversions)
{
    RunFixture f;
    f.Layer(1, Counts({}));
    f.Set(1, group::Carrier, 0, 25, 1);  // state density from the mass
    f.Set(1, group::Carrier, 0, 4, 400); // mobility, cm^2/Vs
    f.Set(1, group::Carrier, 0, 82, 1);  // ohmic at side A
    // The slot is typed as a double before the value is written; 2e10 would not fit a 32-bit
    // integer.
    f.Slot(1, group::Carrier, 0, 87).type = PARM_DOUBLE;
    f.Set(1, group::Carrier, 0, 87, 2e10);
    ASSERT_EQ(f.Read(), ReadOutcome::Continue);
    const LayerData& L = f.L();
    ASSERT_EQ(L.CarrierCount(), 2);
    EXPECT_EQ(L.carrierSign, (std::vector<int32_t>{1, -1}));
    // This is (2 pi m kT / h^2)^(3/2) for the free electron mass at 300 K, about 1.2547e25 per
    // m^3. It has no spin factor of 2, which would give 2.509e25.
    EXPECT_NEAR(L.stateDensity[0], 1.2547e25, 0.0001e25);
    EXPECT_DOUBLE_EQ(L.stateDensity[1], 1e26); // model 0: 1e20 per cm^3
    EXPECT_DOUBLE_EQ(L.mobility[0], 0.04);
    // 2e10 per cm^3 is 2e16 per m^3. Side B was not made ohmic, and its concentration reads as -1,
    // a value no real concentration can take.
    EXPECT_DOUBLE_EQ(L.edgeConcentrationA[0], 2e16);
    EXPECT_EQ(L.edgeConcentrationB[0], -1.0);
    EXPECT_DOUBLE_EQ(L.thermalVelocity[0], std::sqrt(8 * 300 * phys::Boltzmann / (phys::Pi * phys::ElectronMass)));
    EXPECT_EQ(L.carrierScratch1.size(), 2u);
}

// A carrier whose initial concentration is a factor times a bulk trap's needs
// that trap in its layer. The parameter editor leaves the reference at 0 when
// the layer has no bulk traps, so a reference beyond the traps is as
// unspecified as a negative one. The error is found with the carriers, before
// any question about the processes of the layer.
TEST(RunReading, InitialConcentrationWithoutReferenceTrapIsAnError)
{
    const std::string text = "Initial concentration of some charge carriers can not be calculated, because the "
                             "reference bulk traps are not specified. Further computation is impossible.";
    // The layer has no bulk traps, so 0 and 3 both lie beyond them and must be treated like -1.
    for (const int32_t reference : {-1, 0, 3}) {
        for (const double n0 : {0.0, 1.0}) {
            SCOPED_TRACE(testing::Message() << "reference " << reference << ", n0 " << n0);
            RunFixture f;
            f.host.Model().services.questionsAllowed = 0; // errors show anyway
            f.Layer(1, Counts({{Tr, 1}}));                // a transformation without its secondary carrier
            f.Set(1, group::Transformation, 0, 1, 0);
            f.Set(1, group::Carrier, 0, 94, 1);
            f.Set(1, group::Carrier, 0, 80, reference);
            f.Set(1, group::Carrier, 0, 95, n0);
            const ReadOutcome outcome = f.Read();
            // A factor of 0 needs no reference concentration, so the unspecified trap does no harm
            // and reading goes on. The transformation without a secondary carrier stays silent as
            // well, because questions are switched off.
            if (n0 == 0.0) {
                EXPECT_EQ(outcome, ReadOutcome::Continue);
                EXPECT_TRUE(FakeHost::MessageBoxCalls().empty());
                continue;
            }
            EXPECT_EQ(outcome, ReadOutcome::End);
            // The list of calls starts empty with each new fixture, but not with each Read(): the
            // counts in these tests are per fixture. A count of 1 here also proves that nothing
            // was shown before or after the error.
            ASSERT_EQ(FakeHost::MessageBoxCalls().size(), 1u);
            const auto& call = FakeHost::MessageBoxCalls()[0];
            EXPECT_EQ(call.caption, "Error");
            EXPECT_EQ(call.text, text);
            EXPECT_EQ(call.style, 0x10u);
            EXPECT_TRUE(call.dataLockFree);
        }
    }
    // The same carrier wins over the question of the layer's processes.
    RunFixture asking;
    asking.Layer(1, Counts({{Tr, 1}}));
    asking.Set(1, group::Transformation, 0, 1, 0);
    asking.Set(1, group::Carrier, 0, 94, 1);
    asking.Set(1, group::Carrier, 0, 95, 1.0);
    // The Yes is there in case the question about the transformation comes first. Reading would
    // then go on to the error and the count below would be 2, so the count of 1 pins the order.
    FakeHost::ScriptedAnswers() = {Yes};
    EXPECT_EQ(asking.Read(), ReadOutcome::End);
    ASSERT_EQ(FakeHost::MessageBoxCalls().size(), 1u);
    EXPECT_EQ(FakeHost::MessageBoxCalls()[0].text, text);
}

namespace {

// One way to provoke a single question: build leaves a layer with one kind of gap, and text is the
// exact message expected for it. A case that raised a second question would fail the count of one
// box in the test below.
struct QuestionCase {
    const char* name;
    std::function<void(RunFixture&)> build;
    std::string text;
};

std::vector<QuestionCase> QuestionCases()
{
    // Shared by the kinds in which a process lacks one of its carriers. The SRH kinds and the
    // releases without an opposite capture end in wording of their own.
    const std::string tail = " The rate of those processes will be set to zero. Do you want to continue?";
    return {
        {"transformation",
         [](RunFixture& f) {
             f.Layer(1, Counts({{Tr, 1}}));
             f.Set(1, group::Transformation, 0, 1, 0);
         },
         "For some carrier transmutation processes, the secondary carriers are not defined." + tail},
        {"generation",
         [](RunFixture& f) {
             f.Layer(1, Counts({{Gen, 1}}));
             f.Set(1, group::Generation, 0, 1, 0);
         },
         "For some bipolar generation processes, the secondary carriers are not defined." + tail},
        {"recombination",
         [](RunFixture& f) {
             f.Layer(1, Counts({{Rec, 1}}));
             f.Set(1, group::Recombination, 0, 1, 0);
         },
         "For some bipolar recombination processes, the secondary carriers are not defined." + tail},
        {"capture",
         [](RunFixture& f) {
             // The layer has no trap either, yet answering Yes must let reading continue. A
             // capture without a carrier is thus dropped before its trap reference can raise the
             // parameter error of ReferencesOutsideTheirGroupsAreParameterErrors.
             f.Layer(1, Counts({{Cap, 1}}));
         },
         "For some processes of capture to bulk traps, the captured carriers are not defined." + tail},
        {"release",
         [](RunFixture& f) {
             f.Layer(1, Counts({{Rel, 1}}));
         },
         "For some processes of release from bulk traps, the released carriers are not defined." + tail},
        {"release without opposite capture",
         [](RunFixture& f) {
             // Carrier 0 has charge +1, so its release takes the trap from charge 1 to charge 0.
             // The opposite process would be a capture of carrier 0 at charge 0, and the layer has
             // no captures. Field 4 set to 1 asks for the SRH rate, which is worked out from that
             // capture.
             f.Layer(1, Counts({{Trap, 1}, {Rel, 1}, {State, 2}}));
             States(f, group::BulkChargeState, 0, 0, {0, 1});
             f.Set(1, group::BulkRelease, 0, 1, 0);
             f.Set(1, group::BulkRelease, 0, 2, 0);
             f.Set(1, group::BulkRelease, 0, 3, 1);
             f.Set(1, group::BulkRelease, 0, 4, 1);
         },
         "For some processes of release from bulk traps, whose rate should be calculated according to the SRH "
         "model, the opposite process (capture) is not defined. The release rate corresponding to those processes "
         "will be set to zero. Do you want to continue?"},
        {"SRH without capture",
         [](RunFixture& f) {
             // Field 3 set to 3 selects the SRH model and field 6 names the primary capture.
             // Capture 4 does not exist in this layer, and that leads to a question, not to the
             // parameter error other references beyond their group cause.
             f.Layer(1, Counts({{Rec, 1}}));
             f.Set(1, group::Recombination, 0, 1, 0);
             f.Set(1, group::Recombination, 0, 2, 1);
             f.Set(1, group::Recombination, 0, 3, 3);
             f.Set(1, group::Recombination, 0, 6, 4);
         },
         "For some SRH recombination processes, the process of primary carrier capture is not defined. The "
         "corresponding recombination rate will be set to zero. Do you want to continue?"},
        {"SRH conditions",
         [](RunFixture& f) {
             // The primary capture exists here, so the check gets past the question above and on
             // to the conditions. The first fails because there are no releases and no secondary
             // capture, the third because the trap has a third state of charge -1.
             f.Layer(1, Counts({{Rec, 1}, {Trap, 1}, {Cap, 1}, {State, 3}}));
             States(f, group::BulkChargeState, 0, 0, {0, 1, -1});
             f.Set(1, group::BulkCapture, 0, 1, 0);
             f.Set(1, group::BulkCapture, 0, 2, 0);
             f.Set(1, group::Recombination, 0, 1, 0);
             f.Set(1, group::Recombination, 0, 2, 1);
             f.Set(1, group::Recombination, 0, 3, 3);
             f.Set(1, group::Recombination, 0, 6, 0);
         },
         "Some SRH recombination processes are not possible, because these conditions are not satisfied:\n"
         "1) four processes must be defined - capture and release of primary carriers, and capture and release of "
         "secondary carriers;\n"
         "2) those four processes must only change concentrations of two charge states of one type of traps;\n"
         "3) the traps must not have other possible charge states and there must be no other processes that change "
         "concentrations of those two charge states;\n"
         "4) both release processes must be defined according to the Shockley-Read-Hall model.\n"
         "The rate of those SRH recombination processes will be set to zero. Do you want to continue?"},
        {"photogeneration",
         [](RunFixture& f) {
             f.Layer(1, Counts({{Photo, 1}}));
             f.Set(1, group::Photogeneration, 0, 1, 0);
         },
         "For some photogeneration processes, the secondary carriers are not defined." + tail},
        {"interface capture",
         [](RunFixture& f) {
             f.Layer(1, Counts({{ICap, 1}}));
         },
         "For some processes of capture to interface traps, the captured carriers are not defined." + tail},
        {"interface release",
         [](RunFixture& f) {
             f.Layer(1, Counts({{IRel, 1}}));
         },
         "For some processes of release from interface traps, the released carriers are not defined." + tail},
        {"interface release without opposite capture",
         [](RunFixture& f) {
             // The same gap as for the bulk release, but field 4 must be 2 here to ask for the SRH
             // rate, where a bulk release takes 1.
             f.Layer(1, Counts({{ITrap, 1}, {IRel, 1}, {IState, 2}}));
             States(f, group::InterfaceChargeState, 0, 0, {0, 1});
             f.Set(1, group::InterfaceRelease, 0, 1, 0);
             f.Set(1, group::InterfaceRelease, 0, 2, 0);
             f.Set(1, group::InterfaceRelease, 0, 3, 1);
             f.Set(1, group::InterfaceRelease, 0, 4, 2);
         },
         "For some processes of release from interface traps, whose rate should be calculated according to the SRH "
         "model, the opposite process (capture) is not defined. The release rate corresponding to those processes "
         "will be set to zero. Do you want to continue?"},
    };
}

} // namespace

TEST(RunReading, EveryQuestionKindWithYesNoAndNotAllowed)
{
    for (const QuestionCase& c : QuestionCases()) {
        SCOPED_TRACE(c.name);
        for (const int answer : {Yes, No}) {
            RunFixture f;
            c.build(f);
            FakeHost::ScriptedAnswers() = {answer};
            EXPECT_EQ(f.Read(), answer == Yes ? ReadOutcome::Continue : ReadOutcome::End);
            ASSERT_EQ(FakeHost::MessageBoxCalls().size(), 1u);
            const auto& call = FakeHost::MessageBoxCalls()[0];
            EXPECT_EQ(call.text, c.text);
            EXPECT_EQ(call.caption, "Attention!");
            EXPECT_EQ(call.style, 0x34u);
            EXPECT_TRUE(call.dataLockFree);
        }
        // With questions switched off, reading goes on as if the answer had been Yes, and no box
        // is shown.
        RunFixture quiet;
        c.build(quiet);
        quiet.host.Model().services.questionsAllowed = 0;
        EXPECT_EQ(quiet.Read(), ReadOutcome::Continue);
        EXPECT_TRUE(FakeHost::MessageBoxCalls().empty());
    }
}

TEST(RunReading, AQuestionKindIsAskedOncePerPassAndKeepsEveryElement)
{
    RunFixture f;
    f.Layer(1, Counts({{Tr, 3}}));
    // Three transformations of carrier 0, of which the first two have no secondary carrier. They
    // must lead to one question together, not to one each.
    for (int k = 0; k < 3; ++k) {
        f.Set(1, group::Transformation, k, 1, 0);
        f.Set(1, group::Transformation, k, 4, 5.0);
    }
    f.Set(1, group::Transformation, 2, 2, 1);
    FakeHost::ScriptedAnswers() = {Yes};
    ASSERT_EQ(f.Read(), ReadOutcome::Continue);
    EXPECT_EQ(FakeHost::MessageBoxCalls().size(), 1u);
    // A process without its secondary carrier stays in the arrays with -1 in its place. Removing
    // it would shift the sets behind it, and set 2 would no longer be at index 2.
    EXPECT_EQ(f.L().transformCarriers[1], (std::vector<int32_t>{-1, -1, 1}));
    EXPECT_EQ(f.L().transformRate.size(), 3u);
    EXPECT_EQ(f.L().transformModel.size(), 3u);

    // The next pass asks again.
    FakeHost::ScriptedAnswers() = {Yes};
    ASSERT_EQ(f.Read(), ReadOutcome::Continue);
    EXPECT_EQ(FakeHost::MessageBoxCalls().size(), 2u);
}

namespace {

// A complete SRH recombination of carriers 0 (+1) and 1 (-1) through trap 0
// with states of charge 0 and 1, optionally with a third state.
void BuildSrh(RunFixture& f, bool thirdState)
{
    f.Layer(1, Counts({{Rec, 1}, {Trap, 1}, {Cap, 2}, {Rel, 2}, {State, thirdState ? 3 : 2}}));
    if (thirdState)
        States(f, group::BulkChargeState, 0, 0, {0, 1, 2});
    else
        States(f, group::BulkChargeState, 0, 0, {0, 1});
    // The charge is that of the trap before the process. Releases also get field 4 set to 1, since
    // the SRH conditions demand that both releases follow that model.
    auto process = [&](int g, int k, int carrier, int charge) {
        f.Set(1, g, k, 1, 0);
        f.Set(1, g, k, 2, carrier);
        f.Set(1, g, k, 3, charge);
        if (g == group::BulkRelease)
            f.Set(1, g, k, 4, 1);
    };
    process(group::BulkCapture, 0, 0, 0); // primary: 0 -> 1
    process(group::BulkCapture, 1, 1, 1); // secondary: 1 -> 0
    process(group::BulkRelease, 0, 0, 1); // primary back: 1 -> 0
    process(group::BulkRelease, 1, 1, 0); // secondary back: 0 -> 1
    f.Set(1, group::Recombination, 0, 1, 0);
    f.Set(1, group::Recombination, 0, 2, 1);
    f.Set(1, group::Recombination, 0, 3, 3);
    f.Set(1, group::Recombination, 0, 6, 0);
    f.Set(1, group::Recombination, 0, 7, 0);
}

} // namespace

TEST(RunReading, SrhRecombinationIsSetUpFromItsFourProcesses)
{
    {
        RunFixture f;
        BuildSrh(f, false);
        ASSERT_EQ(f.Read(), ReadOutcome::Continue);
        EXPECT_TRUE(FakeHost::MessageBoxCalls().empty());
        const LayerData& L = f.L();
        ASSERT_EQ(L.srhTrap.size(), 1u);
        EXPECT_EQ(L.srhProcesses[0][0], 0);
        EXPECT_EQ(L.srhProcesses[1][0], 1);
        EXPECT_EQ(L.srhProcesses[2][0], 1);
        EXPECT_EQ(L.trapSrhIndex[0], 0);
        EXPECT_EQ(L.trapInSpaceCharge[0], 0);
        // The first row holds the state each capture starts from and the second the state it leads
        // to, with one column per capture. Capture 0 takes the positive carrier and goes from
        // state 0 to 1; capture 1 takes the negative one and goes from 1 back to 0.
        EXPECT_EQ(L.captureStates[0], (std::vector<int32_t>{0, 1}));
        EXPECT_EQ(L.captureStates[1], (std::vector<int32_t>{1, 0}));
        // Each release has one opposite capture, and oppositeCaptures lists them one after the
        // other: release 0 undoes capture 0, and release 1 undoes capture 1.
        EXPECT_EQ(L.releaseOppositeCount, (std::vector<int32_t>{1, 1}));
        EXPECT_EQ(L.oppositeCaptures, (std::vector<int32_t>{0, 1}));
        // Detailed balance: the release coefficient is the capture coefficient times n1, the
        // carrier density for a Fermi level at the trap level. n1 itself is the state density
        // times the Boltzmann factor, as checked for srhN1 below.
        const double expected = L.captureCoefficient[0] * L.stateDensity[0] * L.releaseBoltzmann1[0];
        EXPECT_DOUBLE_EQ(L.releaseCoefficient[0], expected);
        EXPECT_DOUBLE_EQ(L.srhN1[0], L.stateDensity[0] * L.releaseBoltzmann1[0]);
        EXPECT_EQ(L.trapKinetics[0], 1);
    }

    // The same four processes with a state of charge 2 added break the condition that the trap has
    // no other charge states. After Yes the recombination loses its capture (-1) and no SRH entry
    // is made, so its rate is zero.
    RunFixture third;
    BuildSrh(third, true);
    FakeHost::ScriptedAnswers() = {Yes};
    ASSERT_EQ(third.Read(), ReadOutcome::Continue);
    ASSERT_EQ(FakeHost::MessageBoxCalls().size(), 1u);
    EXPECT_EQ(FakeHost::MessageBoxCalls()[0].text.substr(0, 39), "Some SRH recombination processes are no");
    EXPECT_EQ(third.L().recombinationCapture[0], -1);
    EXPECT_TRUE(third.L().srhTrap.empty());
}

TEST(RunReading, InterfaceProcessResolvesATrapOfTheNextLayer)
{
    RunFixture f;
    f.SetLayerCount(2);
    f.Layer(1, Counts({{ITrap, 1}, {ICap, 1}}));
    f.Set(1, group::InterfaceTrap, 0, 2, 3); // stands for trap 1 of layer 2
    f.Set(1, group::InterfaceCapture, 0, 1, 0);
    f.Set(1, group::InterfaceCapture, 0, 2, 0);
    f.Set(1, group::InterfaceCapture, 0, 3, 0);
    f.Layer(2, Counts({{ITrap, 2}, {IState, 2}}));
    // Both states belong to trap 1 of layer 2 and have the charges 0 and 1. The capture in layer 1
    // starts at charge 0 with a positive carrier, so it must find its states 0 and 1 in the other
    // layer's sets.
    for (int k = 0; k < 2; ++k) {
        f.Set(2, group::InterfaceChargeState, k, 1, 1);
        f.Set(2, group::InterfaceChargeState, k, 2, k);
        f.Set(2, group::InterfaceChargeState, k, 3, k);
    }
    ASSERT_EQ(f.Read(), ReadOutcome::Continue);
    EXPECT_EQ(f.L().icaptureLayer, (std::vector<int32_t>{2}));
    EXPECT_EQ(f.L().icaptureTrap, (std::vector<int32_t>{1}));
    EXPECT_EQ(f.L().icaptureStates[0][0], 0);
    EXPECT_EQ(f.L().icaptureStates[1][0], 1);
}

TEST(RunReading, PhotogenerationYieldsPerComponent)
{
    RunFixture f;
    f.host.SetSpectralComponents(2);
    f.Layer(1, Counts({{Photo, 2}}));
    for (int k = 0; k < 2; ++k) {
        f.Set(1, group::Photogeneration, k, 1, 0);
        f.Set(1, group::Photogeneration, k, 2, 1);
        f.Set(1, group::Photogeneration, k, 5, 0.5);
    }
    // Set 0 uses the single yield of field 5 for the components flagged in these bytes: flags {1,
    // 0} with 0.5 give {0.5, 0}. Set 1 has field 4 set and takes its yields from the table in
    // field 6 instead, so its 0.5 is not used and the component beyond the table's end gets 0.
    f.SetBytes(1, group::Photogeneration, 0, 3, {1, 0});
    f.Set(1, group::Photogeneration, 1, 4, 1);
    const double yields[1] = {0.25}; // shorter than the component count
    f.SetBytes(1, group::Photogeneration, 1, 6,
               std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(yields),
                                    reinterpret_cast<const uint8_t*>(yields) + sizeof yields));
    ASSERT_EQ(f.Read(), ReadOutcome::Continue);
    EXPECT_EQ(f.L().photoComponentYields[0], (std::vector<double>{0.5, 0.0}));
    EXPECT_EQ(f.L().photoComponentYields[1], (std::vector<double>{0.25, 0.0}));
}

TEST(RunReading, ReferencesOutsideTheirGroupsAreParameterErrors)
{
    const std::string text = "Some parameter sets of layer 1 refer to charge carriers, traps, charge states or "
                             "processes that are not defined. Further computation is impossible.";
    const std::vector<std::pair<const char*, std::function<void(RunFixture&)>>> cases = {
        {"primary carrier",
         [](RunFixture& f) {
             f.Layer(1, Counts({{Tr, 1}}));
         }},
        {"secondary carrier beyond the carriers",
         [](RunFixture& f) {
             f.Layer(1, Counts({{Gen, 1}}));
             f.Set(1, group::Generation, 0, 1, 0);
             // The carriers of the layer are 0 and 1, so 2 is the first index beyond them. A
             // secondary carrier left undefined only raises a question, but one that points past
             // the group ends the reading.
             f.Set(1, group::Generation, 0, 2, 2);
         }},
        {"capture of a trap that does not exist",
         [](RunFixture& f) {
             f.Layer(1, Counts({{Cap, 1}}));
             f.Set(1, group::BulkCapture, 0, 2, 0);
             f.Set(1, group::BulkCapture, 0, 1, 0);
         }},
        {"capture from a charge the trap does not have",
         [](RunFixture& f) {
             f.Layer(1, Counts({{Trap, 1}, {Cap, 1}, {State, 1}}));
             // A capture changes the charge of the trap, so it needs two states. This trap has
             // one, and the capture has nowhere to start or to lead to.
             States(f, group::BulkChargeState, 0, 0, {0});
             f.Set(1, group::BulkCapture, 0, 1, 0);
             f.Set(1, group::BulkCapture, 0, 2, 0);
         }},
        {"charge state of a trap that does not exist",
         [](RunFixture& f) {
             f.Layer(1, Counts({{State, 1}}));
             f.Set(1, group::BulkChargeState, 0, 1, 0);
         }},
        {"state index beyond the state sets",
         [](RunFixture& f) {
             f.Layer(1, Counts({{Trap, 1}, {State, 1}}));
             f.Set(1, group::BulkChargeState, 0, 1, 0);
             f.Set(1, group::BulkChargeState, 0, 2, 100000);
         }},
        {"region of a trap that does not exist",
         [](RunFixture& f) {
             f.Layer(1, Counts({{Region, 1}}));
         }},
        {"carrier of the layer on the left of the first layer",
         [](RunFixture& f) {
             f.Layer(1, Counts({}));
             f.Set(1, group::Carrier, 0, 84, 0);
         }},
        {"interface trap in a layer that does not exist",
         [](RunFixture& f) {
             f.Layer(1, Counts({{ITrap, 1}, {ICap, 1}}));
             f.Set(1, group::InterfaceTrap, 0, 2, -2);
             f.Set(1, group::InterfaceCapture, 0, 1, 0);
             f.Set(1, group::InterfaceCapture, 0, 2, 0);
         }},
    };
    for (const auto& [name, build] : cases) {
        SCOPED_TRACE(name);
        RunFixture f;
        build(f);
        // Errors must show even with questions switched off, since they end the reading and the
        // user would otherwise not learn why.
        f.host.Model().services.questionsAllowed = 0;
        EXPECT_EQ(f.Read(), ReadOutcome::End);
        ASSERT_EQ(FakeHost::MessageBoxCalls().size(), 1u);
        EXPECT_EQ(FakeHost::MessageBoxCalls()[0].text, text);
        EXPECT_EQ(FakeHost::MessageBoxCalls()[0].caption, "Error");
        EXPECT_EQ(FakeHost::MessageBoxCalls()[0].style, 0x10u);
    }
}

TEST(RunReading, UnknownStateDensityModelIsRefused)
{
    RunFixture f;
    f.Layer(1, Counts({}));
    // Models 0 and 1 are the ones CarrierConversions reads; 2 is the first value above them. It is
    // set on the second carrier, so a check of the first one alone would not find it.
    f.Set(1, group::Carrier, 1, 25, 2);
    EXPECT_EQ(f.Read(), ReadOutcome::End);
    ASSERT_EQ(FakeHost::MessageBoxCalls().size(), 1u);
    EXPECT_EQ(FakeHost::MessageBoxCalls()[0].text,
              "The state density model of some charge carriers of layer 1 is not "
              "defined. Further computation is impossible.");
}

TEST(RunReading, ALayerWithoutThicknessIsRefused)
{
    // NaN compares false with everything, so a test for w <= 0 would let it through; the thickness
    // has to be accepted on w > 0 instead.
    for (const double w : {0.0, -1.0, std::nan("")}) {
        SCOPED_TRACE(w);
        RunFixture f;
        f.SetLayerCount(2);
        f.Layer(1, Counts({}));
        f.Layer(2, Counts({}));
        // Layer 1 keeps the thickness it has from the fixture, so the message must give the number
        // of the layer at fault, not simply the first.
        f.SetPlain(2, layer::W, w);
        f.host.Model().services.questionsAllowed = 0;
        EXPECT_EQ(f.Read(), ReadOutcome::End);
        ASSERT_EQ(FakeHost::MessageBoxCalls().size(), 1u);
        EXPECT_EQ(FakeHost::MessageBoxCalls()[0].text,
                  "Layer 2 has no thickness: the thickness of every layer must be greater than 0 um. Further "
                  "computation is impossible.");
        EXPECT_EQ(FakeHost::MessageBoxCalls()[0].caption, "Error");
    }
}
