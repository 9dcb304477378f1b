#pragma once
// The fixed vocabulary of the formula language: the 18 system variables, the
// opcodes 0-81 of operators, built-in functions and special built-ins, their
// names as the compiler looks them up, and the argument descriptors of the
// special built-ins. Opcodes from 82 upward name the user's objects of one
// compilation (formal parameters, subroutines, library functions, arrays).

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace formula {

enum Opcode : int {
    // Operators (two arguments).
    OpAdd = 0,
    OpSubtract = 1,
    OpDivide = 2,
    OpMultiply = 3,
    OpPower = 4,
    OpEquality = 5, // assignment
    OpGT = 6,
    OpLT = 7,
    OpGE = 8,
    OpLE = 9,
    OpEQ = 10,
    OpNE = 11,
    OpAND = 12,
    OpOR = 13,
    // 14-18 have no name and are never produced.
    OpNot = 19,
    OpExp = 20,
    OpLn = 21,
    OpLg = 22,
    OpSqrt = 23,
    OpSin = 24,
    OpCos = 25,
    OpTg = 26,
    OpArcsin = 27,
    OpArccos = 28,
    OpArctg = 29,
    OpArctg2 = 30,
    OpSinh = 31,
    OpCosh = 32,
    OpTanh = 33,
    OpJ0 = 34,
    OpJ1 = 35,
    OpJn = 36,
    OpY0 = 37,
    OpY1 = 38,
    OpYn = 39,
    OpAbs = 40,
    OpLdexp = 41,
    OpFmod = 42,
    OpCeil = 43,
    OpFloor = 44,
    OpNear = 45,
    OpSrand = 46,
    OpRand = 47,
    OpTime = 48,
    OpClock = 49,
    OpCounter = 50,
    OpCounter1e15 = 51,
    OpCounterFreq = 52,
    OpErf = 53,
    OpErfc = 54,
    OpGamma = 55,
    OpLngamma = 56,
    OpGammp = 57,
    OpMax = 58,
    OpMin = 59,
    OpMessage = 60,
    OpSelect = 61,
    // Special built-ins, run by handlers that work on the running code.
    OpLoc = 62,
    OpInvert = 63,
    OpSize = 64,
    OpSize2 = 65,
    OpInt = 66,
    OpInt2 = 67,
    OpInti = 68,
    OpInti2 = 69,
    OpIntw = 70,
    OpIntw2 = 71,
    OpSum = 72,
    OpSum2 = 73,
    OpIter = 74,
    OpRoot = 75,
    OpRoot2 = 76,
    OpReturn = 77,
    OpFind = 78,
    OpFind2 = 79,
    OpHist = 80,
    OpHist2 = 81,
};

inline constexpr int kOperatorCount = 14;        // opcodes 0-13
inline constexpr int kFirstBuiltInFunction = 19; // Not
inline constexpr int kRoutineCount = 62;         // opcodes 0-61 run through the routine table
inline constexpr int kFirstSpecialBuiltIn = 62;  // loc
inline constexpr int kSpecialBuiltInCount = 20;  // opcodes 62-81
inline constexpr int kBuiltInCount = 82;         // opcodes 0-81
inline constexpr int kFirstUserCode = 82;        // formal parameters, then subroutines, ...
inline constexpr int kSystemVariableCount = 18;
inline constexpr int kNameTableSize = kSystemVariableCount + kBuiltInCount; // 100
inline constexpr int kMaxArguments = 20;
inline constexpr int kBuiltInArrayCount = 18;

// System variables in slot order; slot i of every code object is variable i.
enum SystemVariable : int {
    SysT = 0,
    SysX = 1,
    SysIPoint = 2,
    SysNPoints = 3,
    SysITime = 4,
    SysNTimes = 5,
    SysNLSF = 6,
    SysCurGraph = 7,
    SysIStart = 8,
    SysIEnd = 9,
    SysIDat = 10,
    SysNDat = 11,
    SysIXpoint = 12,
    SysIBase = 13,
    SysIER = 14,
    SysAbsErr = 15,
    SysNEval = 16,
    SysCurForm = 17,
};

// The name table: entries 0-17 are the system variables, entry 18 + op the
// built-in with opcode op (empty for 14-18).
inline constexpr std::array<std::string_view, kNameTableSize> kNameTable = {
    "T", "X", "iPoint", "nPoints", "iTime", "nTimes", "NLSF", "curGraph", "iStart", "iEnd", "iDat", "nDat", "iXpoint",
    "iBase", "IER", "AbsErr", "nEval", "curForm",
    // 0-13
    "Add", "Subtract", "Divide", "Multiply", "Power", "Equality", "GT", "LT", "GE", "LE", "EQ", "NE", "AND", "OR",
    // 14-18
    "", "", "", "", "",
    // 19-61
    "Not", "exp", "ln", "lg", "sqrt", "sin", "cos", "tg", "arcsin", "arccos", "arctg", "arctg2", "sinh", "cosh", "tanh",
    "j0", "j1", "jn", "y0", "y1", "yn", "abs", "ldexp", "fmod", "ceil", "floor", "near", "srand", "rand", "time",
    "clock", "counter", "counter1e15", "counter_freq", "erf", "erfc", "gamma", "lngamma", "gammp", "max", "min",
    "Message", "select",
    // 62-81
    "loc", "Invert", "Size", "Size2", "Int", "Int2", "Inti", "Inti2", "Intw", "Intw2", "Sum", "Sum2", "Iter", "Root",
    "Root2", "Return", "Find", "Find2", "Hist", "Hist2"};

constexpr std::string_view systemVariableName(int slot)
{
    return kNameTable[slot];
}
constexpr std::string_view opcodeName(int opcode)
{
    return kNameTable[kSystemVariableCount + opcode];
}

// Names of the 18 built-in arrays, which follow the user arrays in the
// identifier codes and in the per-array dependency lists.
inline constexpr std::array<std::string_view, kBuiltInArrayCount> kBuiltInArrayNames = {
    "XC",  "FC",   "TA",   "XL",   "FT",   "FX",  "LFT", "IFT", "LFX",
    "IFX", "I2FT", "I2FX", "NLFT", "NLFX", "NFC", "XF",  "FA",  "NF"};

enum BuiltInArray : int {
    ArrXC = 0,
    ArrFC,
    ArrTA,
    ArrXL,
    ArrFT,
    ArrFX,
    ArrLFT,
    ArrIFT,
    ArrLFX,
    ArrIFX,
    ArrI2FT,
    ArrI2FX,
    ArrNLFT,
    ArrNLFX,
    ArrNFC,
    ArrXF,
    ArrFA,
    ArrNF,
};

// Argument kinds of the special built-ins.
enum ArgumentKind : std::uint8_t {
    KindValue = 0,     // a value expression
    KindReference = 1, // a variable that receives a value
    KindArray = 2,     // the name of an array
    KindArray2D = 3,   // the name of a two-dimensional array
};

// OPDESCRIPTOR: the argument count and kinds of one special built-in, and
// whether it runs a nested inner evaluation (Int ... Root2).
struct OPDESCRIPTOR {
    std::int32_t argCount = 0;
    std::array<std::uint8_t, kMaxArguments> kinds{};
    std::int32_t nested = 0;
};

namespace detail {
constexpr OPDESCRIPTOR descriptor(int count, std::initializer_list<std::uint8_t> kinds, int nested)
{
    OPDESCRIPTOR d;
    d.argCount = count;
    int i = 0;
    for (std::uint8_t k : kinds)
        d.kinds[i++] = k;
    d.nested = nested;
    return d;
}
} // namespace detail

// Indexed by opcode - kFirstSpecialBuiltIn.
inline constexpr std::array<OPDESCRIPTOR, kSpecialBuiltInCount> kSpecialDescriptors = {
    detail::descriptor(1, {0}, 0),                   // loc
    detail::descriptor(1, {3}, 0),                   // Invert
    detail::descriptor(1, {2}, 0),                   // Size
    detail::descriptor(2, {0, 0}, 0),                // Size2
    detail::descriptor(4, {}, 1),                    // Int
    detail::descriptor(7, {}, 1),                    // Int2
    detail::descriptor(4, {}, 1),                    // Inti
    detail::descriptor(7, {}, 1),                    // Inti2
    detail::descriptor(6, {}, 1),                    // Intw
    detail::descriptor(10, {}, 1),                   // Intw2
    detail::descriptor(4, {}, 1),                    // Sum
    detail::descriptor(5, {}, 1),                    // Sum2
    detail::descriptor(4, {}, 1),                    // Iter
    detail::descriptor(4, {}, 1),                    // Root
    detail::descriptor(7, {0, 0, 0, 0, 0, 0, 1}, 1), // Root2
    detail::descriptor(1, {0}, 0),                   // Return
    detail::descriptor(3, {0, 2, 0}, 0),             // Find
    detail::descriptor(5, {0, 2, 0, 0, 0}, 0),       // Find2
    detail::descriptor(3, {2, 2, 2}, 0),             // Hist
    detail::descriptor(5, {2, 2, 2, 0, 0}, 0),       // Hist2
};

constexpr const OPDESCRIPTOR& specialDescriptor(int opcode)
{
    return kSpecialDescriptors[opcode - kFirstSpecialBuiltIn];
}

constexpr bool isNestedBuiltIn(int opcode)
{
    return opcode >= OpInt && opcode <= OpRoot2;
}

// Argument count of the built-ins 0-81 (the compiler's counting rule).
constexpr int builtInArgumentCount(int opcode)
{
    if (opcode >= kFirstSpecialBuiltIn)
        return specialDescriptor(opcode).argCount;
    switch (opcode) {
    case OpArctg2:
    case OpJn:
    case OpYn:
    case OpLdexp:
    case OpFmod:
    case OpGammp:
    case OpMax:
    case OpMin:
    case OpMessage: return 2;
    case OpRand:
    case OpTime:
    case OpClock:
    case OpCounter:
    case OpCounter1e15:
    case OpCounterFreq: return 0;
    case OpSelect: return 3;
    default: return opcode < kOperatorCount ? 2 : 1;
    }
}

} // namespace formula
