#include "formula/BuiltInFunctions.h"

#include "formula/GammaFunctions.h"
#include "formula/NumericRoutines.h"
#include "formula/Operators.h"
#include "formula/PowerRoutine.h"
#include "formula/RandomGenerator.h"

#include "platform/MessageBox.h"
#include "platform/SystemInfo.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <math.h> // the Bessel functions j0, j1, jn, y0, y1, yn
#include <utility>

namespace formula {

namespace {

using Args = const double* const*;

double truthValue(bool condition)
{
    return condition ? 1.0 : 0.0;
}

// An integer argument (a Bessel order, a power of two) rounded half away from
// zero and held within the int range, so that the conversion is defined.
int integerArgument(double v)
{
    return static_cast<int>(std::clamp(RoundHalfAwayFromZero(v), double(INT_MIN), double(INT_MAX)));
}

double besselOfOrder(double (*bessel)(int, double), double order, double x)
{
    if (std::isnan(order))
        return kNotANumber;
    return bessel(integerArgument(order), x);
}

double errorFunction(double x, double (*function)(double))
{
    if (!std::isfinite(x))
        return kNotANumber;
    return function(x);
}

// The seed is the argument truncated to a 64-bit integer, of which the low 32
// bits count; a value beyond that range seeds with 0, as the 64-bit
// integer-indefinite value 0x8000000000000000 would.
std::uint32_t seedOf(double s)
{
    if (!(s > -9223372036854775808.0 && s < 9223372036854775808.0))
        return 0;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(s)));
}

const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();

double millisecondsSinceStart()
{
    auto elapsed = std::chrono::steady_clock::now() - kProcessStart;
    return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

double performanceCounter()
{
    if (platform::highResolutionFrequency() <= 0)
        return -1;
    return static_cast<double>(platform::highResolutionCounter());
}

double performanceCounterModulo()
{
    if (platform::highResolutionFrequency() <= 0)
        return -1;
    return static_cast<double>(platform::highResolutionCounter() % 1000000000000000LL);
}

double performanceFrequency()
{
    std::int64_t frequency = platform::highResolutionFrequency();
    return frequency > 0 ? static_cast<double>(frequency) : -1;
}

double showValues(double first, double second)
{
    platform::MessageBoxRequest request;
    request.text = platform::formatText("%-.14g\n%-.14g", {first, second});
    request.type = platform::mb::Ok | platform::mb::IconInformation;
    request.relabelButtons = true;
    platform::showMessageBox(request);
    return 0;
}

using UnaryFunctionTable = std::array<UnaryFunction, kRoutineCount>;

constexpr UnaryFunctionTable makeUnaryTable()
{
    UnaryFunctionTable u{};
    u[OpNot] = [](double x) { return truthValue(x == 0); };
    u[OpExp] = ::exp;
    u[OpLn] = ::log;
    u[OpLg] = ::log10;
    u[OpSqrt] = ::sqrt;
    u[OpSin] = ::sin;
    u[OpCos] = ::cos;
    u[OpTg] = ::tan;
    u[OpArcsin] = ::asin;
    u[OpArccos] = ::acos;
    u[OpArctg] = ::atan;
    u[OpSinh] = ::sinh;
    u[OpCosh] = ::cosh;
    u[OpTanh] = ::tanh;
    u[OpJ0] = ::j0;
    u[OpJ1] = ::j1;
    u[OpY0] = ::y0;
    u[OpY1] = ::y1;
    u[OpAbs] = ::fabs;
    u[OpCeil] = ::ceil;
    u[OpFloor] = ::floor;
    u[OpNear] = [](double x) { return RoundHalfAwayFromZero(x); };
    u[OpErf] = [](double x) { return errorFunction(x, [](double v) { return std::erf(v); }); };
    u[OpErfc] = [](double x) { return errorFunction(x, [](double v) { return std::erfc(v); }); };
    u[OpGamma] = [](double x) { return GammaFunction(x); };
    u[OpLngamma] = [](double x) { return LnAbsGamma(x); };
    return u;
}

constexpr UnaryFunctionTable kUnaryTable = makeUnaryTable();

// Whether the unary table has a function for the opcode, by the opcode
// alone: the address of a library function is no constant to test.
constexpr bool hasUnaryFunction(int opcode)
{
    return opcode >= kFirstBuiltInFunction && opcode < kRoutineCount && builtInArgumentCount(opcode) == 1 &&
        opcode != OpSrand;
}

// The routine of a function of one argument calls that function, so that the
// routine and the function yield the same bits.
template <std::size_t opcode> constexpr void addUnaryRoutine(MathRoutineTable& t)
{
    if constexpr (hasUnaryFunction(opcode))
        t[opcode] = [](Args a) { return kUnaryTable[opcode](*a[0]); };
}

template <std::size_t... opcodes> constexpr void addUnaryRoutines(MathRoutineTable& t, std::index_sequence<opcodes...>)
{
    (addUnaryRoutine<opcodes>(t), ...);
}

template <int... opcodes> constexpr void addOperatorRoutines(MathRoutineTable& t)
{
    ((t[opcodes] = [](Args a) { return applyOperatorInOrder<opcodes>(*a[0], *a[1]); }), ...);
}

constexpr MathRoutineTable makeRoutineTable()
{
    MathRoutineTable t{};
    addUnaryRoutines(t, std::make_index_sequence<kRoutineCount>());
    addOperatorRoutines<OpAdd, OpSubtract, OpDivide, OpMultiply, OpGT, OpLT, OpGE, OpLE, OpEQ, OpNE, OpAND, OpOR>(t);
    t[OpPower] = [](Args a) { return Power(*a[0], *a[1]); };
    t[OpEquality] = [](Args a) { return *a[1]; };
    t[OpArctg2] = [](Args a) { return std::atan2(*a[0], *a[1]); };
    t[OpJn] = [](Args a) { return besselOfOrder(::jn, *a[0], *a[1]); };
    t[OpYn] = [](Args a) { return besselOfOrder(::yn, *a[0], *a[1]); };
    t[OpLdexp] = [](Args a) { return std::isnan(*a[1]) ? kNotANumber : std::ldexp(*a[0], integerArgument(*a[1])); };
    t[OpFmod] = [](Args a) { return std::fmod(*a[0], *a[1]); };
    t[OpSrand] = [](Args a) {
        threadRandomGenerator().seed(seedOf(*a[0]));
        return 0.0;
    };
    t[OpRand] = [](Args) { return static_cast<double>(threadRandomGenerator().next()); };
    t[OpTime] = [](Args) { return static_cast<double>(std::time(nullptr)); };
    t[OpClock] = [](Args) { return millisecondsSinceStart(); };
    t[OpCounter] = [](Args) { return performanceCounter(); };
    t[OpCounter1e15] = [](Args) { return performanceCounterModulo(); };
    t[OpCounterFreq] = [](Args) { return performanceFrequency(); };
    t[OpGammp] = [](Args a) { return IncompleteGamma(*a[0], *a[1]); };
    // max and min take the second argument whenever either is a NaN; equal
    // values give the first (max) or the second (min).
    t[OpMax] = [](Args a) { return !(*a[1] <= *a[0]) ? *a[1] : *a[0]; };
    t[OpMin] = [](Args a) { return *a[1] > *a[0] ? *a[0] : *a[1]; };
    t[OpMessage] = [](Args a) { return showValues(*a[0], *a[1]); };
    t[OpSelect] = [](Args a) { return *a[0] != 0 ? *a[1] : *a[2]; };
    return t;
}

constexpr MathRoutineTable kRoutineTable = makeRoutineTable();

constexpr bool hasRoutineExactlyOutsideTheGap()
{
    for (int op = 0; op < kRoutineCount; ++op) {
        bool inGap = op >= kOperatorCount && op < kFirstBuiltInFunction;
        if ((kRoutineTable[op] == nullptr) != inGap)
            return false;
    }
    return true;
}
static_assert(hasRoutineExactlyOutsideTheGap(), "every opcode 0-61 but 14-18 needs a routine");

} // namespace

const MathRoutineTable& mathRoutineTable()
{
    return kRoutineTable;
}

UnaryFunction unaryFunction(int opcode)
{
    return hasUnaryFunction(opcode) ? kUnaryTable[opcode] : nullptr;
}

MathRoutine mathRoutine(int opcode)
{
    if (opcode < 0 || opcode >= kRoutineCount)
        return nullptr;
    return kRoutineTable[opcode];
}

} // namespace formula
