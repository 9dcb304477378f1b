/*
 * Looks up numeric routines by opcode and calls them through a list of argument pointers,
 * comparing the results with fixed values. Tables of cases pass through expectCases, which hands
 * each one to call; results that need a tolerance, a sign or a bit comparison use call directly.
 * Two kinds of state outlast a single call: the random generator, one for each thread, and the
 * installed message box handler. A test that expects certain random numbers therefore seeds first
 * or starts a new thread, and the message test puts the previous handler back.
 */
#include "formula/BuiltInFunctions.h"
#include "formula/NumericRoutines.h"

#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <ctime>
#include <limits>
#include <numbers>
#include <thread>
#include <vector>

using namespace formula;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::nan("");

// Calls the routine of `op` the way the evaluator does: through a list of
// pointers to the argument values.
double call(int op, std::vector<double> values = {})
{
    // Holds addresses into the by-value parameter, which lives until the routine returns and is
    // not resized after the addresses are taken.
    std::vector<const double*> pointers;
    // The reference is essential: with a copy, every pointer would refer to the loop variable,
    // which is gone after each pass.
    for (const double& v : values)
        pointers.push_back(&v);
    MathRoutine routine = mathRoutine(op);
    // A check that continues, since gtest's fatal assertions need a function returning void. An
    // opcode without a routine gives NaN below instead of a call through null.
    EXPECT_NE(routine, nullptr) << "opcode " << op;
    return routine ? routine(pointers.data()) : kNan;
}

struct Case {
    int op;
    std::vector<double> args;
    double expected; // a NaN here expects a NaN
};

void expectCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        double result = call(c.op, c.args);
        testing::Message where;
        where << opcodeName(c.op) << "(";
        for (double a : c.args)
            where << a << " ";
        where << ")";
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(result)) << where << " gave " << result;
        else
            EXPECT_EQ(result, c.expected) << where;
    }
}

TEST(BuiltInFunctions, TableHasRoutinesExactlyForOpcodesZeroToSixtyOneOutsideTheGap)
{
    // The gap covers the five codes 14 to 18, which have no routine; the other codes below the
    // count must have one.
    for (int op = 0; op < kRoutineCount; ++op)
        EXPECT_EQ(mathRoutine(op) == nullptr, op >= 14 && op <= 18) << op;
    for (int op : {-1, int(OpLoc), int(OpReturn), int(OpHist2), kFirstUserCode, 1000})
        EXPECT_EQ(mathRoutine(op), nullptr) << op;
    EXPECT_EQ(mathRoutineTable()[OpAdd], mathRoutine(OpAdd));
    // Every built-in of one argument but srand (it has a side effect) has its
    // function of one value, which its routine calls.
    for (int op = kFirstBuiltInFunction; op < kRoutineCount; ++op)
        EXPECT_EQ(unaryFunction(op) != nullptr, builtInArgumentCount(op) == 1 && op != OpSrand) << op;
    // Addition has a routine but takes two arguments, so it has no function of one value.
    EXPECT_EQ(unaryFunction(OpAdd), nullptr);
}

TEST(BuiltInFunctions, ArithmeticFollowsIeee)
{
    // OpEquality does not compare: it gives its second argument, so {5, 7} yields 7. A negative
    // base with a fractional exponent gives NaN, even for the cube root of -8.
    expectCases({
        {OpAdd, {1, 2}, 3},
        {OpSubtract, {1, 2}, -1},
        {OpMultiply, {3, -2}, -6},
        {OpDivide, {1, 0}, kInf},
        {OpDivide, {-1, 0}, -kInf},
        {OpDivide, {0, 0}, kNan},
        {OpPower, {2, 10}, 1024},
        {OpPower, {-8, 1.0 / 3}, kNan},
        {OpEquality, {5, 7}, 7},
    });
}

TEST(BuiltInFunctions, ComparisonsAndLogicTreatNanAsTheRulesSay)
{
    // NaN counts as true in logic, since only zero is false: OpNot gives 0 for it and OpSelect
    // takes its first branch. Comparisons with NaN give 0, apart from OpNE, which gives 1.
    expectCases({
        {OpGT, {2, 1}, 1},        {OpGT, {1, 1}, 0},         {OpLT, {1, 2}, 1},       {OpGE, {1, 1}, 1},
        {OpLE, {2, 1}, 0},        {OpGT, {kNan, 1}, 0},      {OpLT, {kNan, 1}, 0},    {OpGE, {kNan, kNan}, 0},
        {OpLE, {1, kNan}, 0},     {OpEQ, {1, 1}, 1},         {OpEQ, {kNan, kNan}, 0}, {OpNE, {kNan, kNan}, 1},
        {OpNE, {1, 1}, 0},        {OpAND, {kNan, 1}, 1},     {OpAND, {0, kNan}, 0},   {OpAND, {2, 3}, 1},
        {OpOR, {kNan, 0}, 1},     {OpOR, {0, 0}, 0},         {OpOR, {0, -1}, 1},      {OpNot, {kNan}, 0},
        {OpNot, {0}, 1},          {OpNot, {-0.0}, 1},        {OpNot, {3}, 0},         {OpSelect, {kNan, 1, 2}, 1},
        {OpSelect, {0, 1, 2}, 2}, {OpSelect, {-1, 1, 2}, 1},
    });
}

TEST(BuiltInFunctions, MaxAndMinTakeTheSecondArgumentOnNan)
{
    // The order of the arguments matters with NaN: {NaN, 3} gives 3 and {3, NaN} gives NaN, so
    // swapping them changes the result.
    expectCases({
        {OpMax, {kNan, 3}, 3},
        {OpMax, {3, kNan}, kNan},
        {OpMax, {1, 2}, 2},
        {OpMax, {2, 1}, 2},
        {OpMin, {kNan, 3}, 3},
        {OpMin, {3, kNan}, kNan},
        {OpMin, {1, 2}, 1},
        {OpMin, {2, 1}, 1},
    });
    // Equal values: max gives the first argument, min the second.
    EXPECT_TRUE(std::signbit(call(OpMax, {-0.0, 0.0})));
    // The sign bit is examined because -0.0 and 0.0 compare equal, and an ordinary comparison
    // would accept either argument.
    EXPECT_FALSE(std::signbit(call(OpMin, {-0.0, 0.0})));
}

TEST(BuiltInFunctions, RoundingAndIntegerArguments)
{
    // OpLdexp rounds its exponent half away from zero: 2.5 becomes 3 and gives 8, -1.5 becomes -2
    // and gives 0.25. Exponents far outside the int range still have to end at infinity or zero.
    // OpFmod keeps the sign of the dividend.
    expectCases({
        {OpNear, {2.5}, 3},
        {OpNear, {-2.5}, -3},
        {OpNear, {-0.5}, -1},
        {OpNear, {2.4}, 2},
        {OpNear, {kNan}, kNan},
        {OpNear, {-kInf}, -kInf},
        {OpCeil, {1.2}, 2},
        {OpFloor, {-1.2}, -2},
        {OpAbs, {-3}, 3},
        {OpFmod, {-7, 3}, -1},
        {OpFmod, {7, 0}, kNan},
        {OpLdexp, {1, 2.5}, 8},
        {OpLdexp, {1, -1.5}, 0.25},
        {OpLdexp, {1, 1e300}, kInf},
        {OpLdexp, {1, -1e300}, 0},
        {OpLdexp, {1, kNan}, kNan},
        // The Bessel order is rounded half away from zero: 1.5 -> 2, -1.5 -> -2.
        {OpJn, {1.5, 3}, ::jn(2, 3)},
        {OpJn, {-1.5, 3}, ::jn(-2, 3)},
        {OpYn, {2.5, 3}, ::yn(3, 3)},
        {OpJn, {kNan, 3}, kNan},
    });
}

TEST(BuiltInFunctions, MathLibraryRoutinesAndDomainErrors)
{
    // Poles give infinities and not NaN, as OpGamma at -2 and OpLngamma at -3 show, while
    // arguments outside the domain, such as the logarithm or square root of -1, give NaN.
    expectCases({
        {OpExp, {0}, 1},
        {OpLn, {1}, 0},
        {OpLn, {0}, -kInf},
        {OpLn, {-1}, kNan},
        {OpLg, {1000}, 3},
        {OpSqrt, {-1}, kNan},
        {OpSqrt, {4}, 2},
        {OpSin, {0}, 0},
        {OpCos, {0}, 1},
        {OpTg, {0}, 0},
        {OpArcsin, {2}, kNan},
        {OpArccos, {1}, 0},
        {OpArctg, {kInf}, std::numbers::pi / 2},
        {OpArctg2, {1, 0}, std::numbers::pi / 2},
        {OpArctg2, {0, -1}, std::numbers::pi},
        {OpSinh, {0}, 0},
        {OpCosh, {0}, 1},
        {OpTanh, {kInf}, 1},
        {OpJ0, {0}, 1},
        {OpJ1, {0}, 0},
        {OpY0, {0}, -kInf},
        {OpY1, {-1}, kNan},
        {OpGamma, {-2}, -kInf},
        {OpLngamma, {-3}, kInf},
        {OpGammp, {3, 0}, 0},
    });
    EXPECT_NEAR(call(OpGamma, {5}), 24, 1e-12);
    // With 1 as the first argument the function has the closed form 1 - exp(-x), which gives an
    // expected value from a separate calculation.
    EXPECT_NEAR(call(OpGammp, {1, 2}), 1 - std::exp(-2.0), 1e-14);
}

TEST(BuiltInFunctions, ErfAndErfcGiveTheOneNanForNonFiniteArguments)
{
    expectCases({{OpErf, {0}, 0}, {OpErf, {-1e300}, -1}, {OpErfc, {0}, 1}, {OpErfc, {40}, std::erfc(40.0)}});
    EXPECT_NEAR(call(OpErf, {0.5}), 0.5204998778130465, 1e-15);
    for (int op : {OpErf, OpErfc}) {
        // The infinities belong here too: they give NaN and not the limits 1, -1, 0 or 2.
        for (double x : {kInf, -kInf, kNan}) {
            double result = call(op, {x});
            // Compared as bits because a NaN equals nothing, itself included, and isnan would
            // accept any sign and payload.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(result), 0xFFF8000000000000u) << opcodeName(op) << " " << x;
        }
    }
}

TEST(BuiltInFunctions, RandomSequenceFollowsTheSeed)
{
    // Earlier draws on this thread may have moved the generator, so the sequence is fixed only
    // after seeding.
    call(OpSrand, {1});
    std::vector<double> sequence;
    for (int i = 0; i < 5; ++i)
        sequence.push_back(call(OpRand));
    EXPECT_EQ(sequence, (std::vector<double>{41, 18467, 6334, 26500, 19169}));

    auto firstAfterSeed = [](double seed) {
        EXPECT_EQ(call(OpSrand, {seed}), 0);
        return call(OpRand);
    };
    double afterThree = firstAfterSeed(3);
    EXPECT_EQ(firstAfterSeed(3.9), afterThree);  // truncated
    EXPECT_EQ(firstAfterSeed(4294967297.0), 41); // 2^32 + 1: the low 32 bits are 1
    // -1 and 2^32 - 1 share their low 32 bits. The order in which the two calls run does not
    // matter, as each seeds before it draws.
    EXPECT_EQ(firstAfterSeed(-1), firstAfterSeed(4294967295.0));
    EXPECT_EQ(firstAfterSeed(kNan), firstAfterSeed(0));
    // A seed beyond the 64-bit range acts like zero, as NaN does.
    EXPECT_EQ(firstAfterSeed(1e30), firstAfterSeed(0));
    for (int i = 0; i < 1000; ++i) {
        double value = call(OpRand);
        ASSERT_TRUE(value >= 0 && value <= 32767 && value == std::floor(value)) << value;
    }
}

TEST(BuiltInFunctions, EachThreadHasItsOwnGeneratorStartingAtOne)
{
    // Any seed but 1 serves here: if the threads shared one generator, the worker would continue
    // this sequence and not begin with 41.
    call(OpSrand, {12345});
    double mine = call(OpRand);
    double otherFirst = 0;
    std::thread worker([&] { otherFirst = call(OpRand); });
    // The join has to come before otherFirst is read, since the worker writes it.
    worker.join();
    EXPECT_EQ(otherFirst, 41); // a new worker starts from state 1

    call(OpSrand, {12345});
    std::thread seeder([] { call(OpSrand, {999}); });
    seeder.join();
    EXPECT_EQ(call(OpRand), mine); // the other thread's seed did not reach this one
}

TEST(BuiltInFunctions, TimingRoutines)
{
    double before = static_cast<double>(std::time(nullptr));
    double now = call(OpTime);
    EXPECT_GE(now, before);
    // The clock counts whole seconds, so the margin covers a second that turns over between the
    // two readings and a slow run.
    EXPECT_LE(now, before + 2);

    double clock1 = call(OpClock);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    double clock2 = call(OpClock);
    EXPECT_GE(clock1, 0);
    EXPECT_EQ(clock2, std::floor(clock2));
    // The values are whole milliseconds, so cutting off fractions can take up to one from the 20
    // that were slept.
    EXPECT_GE(clock2 - clock1, 19);

    EXPECT_GT(call(OpCounterFreq), 0);
    double c1 = call(OpCounter);
    double c2 = call(OpCounter);
    // Two calls in a row may read the same tick, so equality is allowed.
    EXPECT_GE(c2, c1);
    double modulo = call(OpCounter1e15);
    EXPECT_GE(modulo, 0);
    // A remainder below 10^15 stays under 2^53, so a double holds every such value exactly.
    EXPECT_LE(modulo, 999999999999999.0);
}

TEST(BuiltInFunctions, MessageShowsBothValuesAndReturnsZero)
{
    platform::MessageBoxRequest seen;
    int shown = 0;
    // The handler refers to the two local variables above, so it must be removed before they go
    // out of scope.
    auto previous = platform::setMessageBoxHandler([&](const platform::MessageBoxRequest& request) {
        seen = request;
        ++shown;
        return platform::answer::Ok;
    });
    // The result is 0 and not the answer given to the box.
    EXPECT_EQ(call(OpMessage, {1.5, -2.5e-7}), 0);
    platform::setMessageBoxHandler(previous);

    EXPECT_EQ(shown, 1);
    // The values stand on separate lines, and the exponent has three digits, so -2.5e-7 appears
    // with e-007.
    EXPECT_EQ(seen.text, "1.5\n-2.5e-007");
    EXPECT_EQ(seen.owner, nullptr);
    EXPECT_EQ(seen.type, platform::mb::Ok | platform::mb::IconInformation);
    EXPECT_TRUE(seen.relabelButtons);
}

} // namespace
