/*
 * Brings an axis record into the ranges that the axis code can use, changing it in place.
 * RepairAxisOptions passes each checked field through one Repair object, which both corrects
 * values and remembers whether it had to. Replacement values are copied from the built-in record
 * without being checked, so that record must itself be valid.
 */
#include "graph/AxisOptionsRules.h"

#include "graph/AxisLabelFormat.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kPaletteColors = 13;
constexpr int32_t kLineWidths = 10;
constexpr int32_t kLineStyles = 5;
constexpr int32_t kLargestFontSize = 500;
constexpr int32_t kLongestTickMark = 1000;
constexpr double kSmallestMultiplier = 1e-150;
constexpr double kLargestMultiplier = 1e150;

// Collects the result over a whole record: once m_changed is set, no later valid field clears it.
class Repair {
public:
    // A colour index of -3 becomes 0 and one of 20 becomes 12; only a real difference counts as a
    // change.
    void clamp(int32_t& value, int32_t low, int32_t high)
    {
        const int32_t clamped = std::clamp(value, low, high);
        m_changed |= clamped != value;
        value = clamped;
    }
    template <typename T> void replace(T& value, const T& builtIn)
    {
        m_changed = true;
        value = builtIn;
    }
    // A text that fills its field without its NUL is cut by one byte.
    template <size_t N> void terminate(FixedText<N>& text)
    {
        if (text[N - 1] != '\0') {
            text[N - 1] = '\0';
            m_changed = true;
        }
    }
    template <size_t N> void format(FixedText<N>& text, const FixedText<N>& builtIn)
    {
        // The NUL must be in place before the text is viewed and parsed; a cut format that no
        // longer parses is then replaced whole.
        terminate(text);
        if (!ParseAxisLabelFormat(FixedTextView(text)))
            replace(text, builtIn);
    }
    bool changed() const { return m_changed; }

private:
    bool m_changed = false;
};

bool validMargins(double margin1, double margin2)
{
    // Margins of 0.6 and 0.5 fail because their sum leaves no room for the plot. Values that are
    // not numbers fail too, since each comparison with them is false.
    return margin1 >= 0 && margin2 >= 0 && margin1 + margin2 < 1;
}

} // namespace

bool RepairAxisOptions(AXISOPTIONS& axis, const AXISOPTIONS& builtIn)
{
    Repair repair;
    for (int32_t* color : {&axis.axisColor, &axis.gridColor, &axis.labelColor})
        repair.clamp(*color, 0, kPaletteColors - 1);
    for (int32_t* width : {&axis.axisWidth, &axis.gridWidth, &axis.tickWidth})
        repair.clamp(*width, 0, kLineWidths - 1);
    repair.clamp(axis.gridStyle, 0, kLineStyles - 1);
    repair.clamp(axis.labelFontSize, 1, kLargestFontSize);
    repair.clamp(axis.tickLength, 0, kLongestTickMark);
    // The margins are replaced as a pair, because one kept margin could still add up to 1 or more
    // with a built-in one.
    if (!validMargins(axis.margin1, axis.margin2)) {
        repair.replace(axis.margin1, builtIn.margin1);
        repair.replace(axis.margin2, builtIn.margin2);
    }
    // Written as a negated range test so that a multiplier that is not a number is replaced as
    // well.
    if (!(axis.multiplier >= kSmallestMultiplier && axis.multiplier <= kLargestMultiplier))
        repair.replace(axis.multiplier, builtIn.multiplier);
    if (!(axis.minTickStep >= 0) || !std::isfinite(axis.minTickStep))
        repair.replace(axis.minTickStep, builtIn.minTickStep);
    repair.format(axis.labelFormat, builtIn.labelFormat);
    repair.format(axis.logLabelFormat, builtIn.logLabelFormat);
    repair.format(axis.logExponentFormat, builtIn.logExponentFormat);
    repair.terminate(axis.fontName);
    return repair.changed();
}
