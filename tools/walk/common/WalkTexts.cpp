/*
 * Holds fixed tables of numbers, odd texts, formulas and key presses, and picks from them with the
 * WalkRandom the caller passes in. The functions keep no state of their own, so the same generator
 * state gives the same text. Each text function takes one or more numbers from the generator, so a
 * change in how many it takes shifts every choice that follows.
 */
#include "tools/walk/common/WalkTexts.h"

#include "tools/walk/common/WalkRandom.h"

#include <array>

namespace walk_texts {
namespace {

// Numbers as physicists type them, and the ones at the edges.
constexpr std::array kNumbers = {
    "0",     "1",     "-1",    "2",     "10",     "100",    "1e-5",  "1e-6", "2.5",  "0.5",
    "-0.25", "1000",  "3e8",   "1e300", "-1e300", "1e-300", "1e400", "65",   "201",  "2147483648",
    "-7",    "0.001", "12.75", "1E+3",  "5e-12",  "99999",  "0.0",   "+4",   "1.5e", "1,5",
};
// What is no number, or barely one.
constexpr std::array kOthers = {
    "",     " ",   "abc",  "nan", "inf", "-",       ".", "1..2", "e5",
    "0x1F", "1 2", "%s%n", "((",  "-0",  "Curve 1", "t", "gain", "12345678901234567890123",
    "\t",   "#",
};
// What no number field takes.
constexpr std::array kNoNumbers = {"", "abc", "1..2", "e5", "0x1F", "1 2", "((", "#", "-", ".", "nan", "gain"};
// Formulas that compile and run, in graphs of either kind.
constexpr std::array kValidFormulas = {
    "T*2",
    "exp(-T/2.66e-6)",
    "sin(X) + 1",
    "X^2 - 3*X",
    "FT1",
    "FX1 * 1e4 + FX2",
    "FC1",
    "y = 0\nif (T < 1e-6)\n  y = 1\nelse\n  y = 2\ny",
    "n = 1\nf = 1\nwhile (f <= 1e6) {\n  n = n + 1\n  f = f * n\n}\nn",
    "Sum(i, i, 1, 10)",
    "Return(42)",
    "X = 0.5e-4\nFX1",
    "gain * 2",
    "twice(3)",
    "abs(T - 1e-6) // the distance",
    "1/T",
    // Long enough per curve for the Break dialog under the sanitizers.
    "n = 0\nwhile (n < 1e5)\n  n = n + 1\nn",
};
// Formulas that do not compile, fail when they run, or never end (the
// Break dialog stops them).
constexpr std::array kBrokenFormulas = {
    "sin(",
    "1 +* 2",
    "a = b = 3",
    "if (x = 1) y = 2",
    "}",
    "undefinedName + 1",
    "FT999",
    "log(-1)",
    "1/0",
    "sqrt(",
    "Return(",
    "else y",
    "Sum(i, i, 1)",
    "[1]",
    "y = = 3",
    "\"text\"",
    "x.y",
    "X = ",
    "{\n",
    "n = 0\nwhile (1)\n  n = n + 1\nn",
};

// The name is written by hand beside the key and its modifiers and nothing checks that they agree,
// so change them together.
constexpr std::array kWindowKeys = {
    KeyChord{Qt::Key_Delete, Qt::NoModifier, "Delete"},
    KeyChord{Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
    KeyChord{Qt::Key_Return, Qt::NoModifier, "Enter"},
    KeyChord{Qt::Key_Escape, Qt::NoModifier, "Escape"},
    KeyChord{Qt::Key_Tab, Qt::NoModifier, "Tab"},
    KeyChord{Qt::Key_Left, Qt::NoModifier, "Left"},
    KeyChord{Qt::Key_Right, Qt::NoModifier, "Right"},
    KeyChord{Qt::Key_Up, Qt::NoModifier, "Up"},
    KeyChord{Qt::Key_Down, Qt::NoModifier, "Down"},
    KeyChord{Qt::Key_PageDown, Qt::NoModifier, "PageDown"},
    KeyChord{Qt::Key_Home, Qt::ControlModifier, "Ctrl+Home"},
    KeyChord{Qt::Key_End, Qt::ShiftModifier, "Shift+End"},
    KeyChord{Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
    KeyChord{Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
    KeyChord{Qt::Key_X, Qt::ControlModifier, "Ctrl+X"},
    KeyChord{Qt::Key_V, Qt::ControlModifier, "Ctrl+V"},
    KeyChord{Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
    KeyChord{Qt::Key_Y, Qt::ControlModifier, "Ctrl+Y"},
    KeyChord{Qt::Key_R, Qt::ControlModifier, "Ctrl+R"},
    KeyChord{Qt::Key_F5, Qt::NoModifier, "F5"},
    KeyChord{Qt::Key_F4, Qt::ControlModifier, "Ctrl+F4"},
    KeyChord{Qt::Key_F6, Qt::ControlModifier, "Ctrl+F6"},
    KeyChord{Qt::Key_Plus, Qt::ControlModifier, "Ctrl++"},
    KeyChord{Qt::Key_Minus, Qt::ControlModifier, "Ctrl+-"},
    KeyChord{Qt::Key_N, Qt::ControlModifier, "Ctrl+N"},
    KeyChord{Qt::Key_S, Qt::ControlModifier, "Ctrl+S"},
    KeyChord{Qt::Key_F, Qt::ControlModifier, "Ctrl+F"},
};

// The table must hold at least one entry, since Below gives 0 for an empty one and that index
// would not exist.
template <typename Table> std::string PickFrom(WalkRandom& random, const Table& table)
{
    // The index is the generator's number modulo the table's size, so adding, removing or moving
    // an entry changes what a seed types. With the 12 entries of kNoNumbers, 25 gives index 1,
    // "abc".
    return table[random.Below(table.size())];
}

} // namespace

std::string FieldEntry(WalkRandom& random)
{
    // Ten equally likely kinds: 0 to 5 give a number, 6 and 7 an odd text, 8 and 9 a formula, so
    // 60, 20 and 20 in a hundred.
    const int kind = random.Between(0, 9);
    if (kind < 6)
        return PickFrom(random, kNumbers);
    if (kind < 8)
        return PickFrom(random, kOthers);
    // A formula costs one draw more than the other kinds, because Formula first chooses between
    // its two tables.
    return Formula(random);
}

std::string WrongNumber(WalkRandom& random)
{
    return PickFrom(random, kNoNumbers);
}

std::string Formula(WalkRandom& random)
{
    // A draw of 0 to 64 takes a valid formula, 65 to 99 a broken one; a second draw picks the
    // entry.
    return random.Chance(65) ? PickFrom(random, kValidFormulas) : PickFrom(random, kBrokenFormulas);
}

std::span<const KeyChord> WindowKeys()
{
    // The span points into a table that lives as long as the program, so a caller may keep it.
    return kWindowKeys;
}

} // namespace walk_texts
