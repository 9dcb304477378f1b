#pragma once
#include <optional>
#include <string>
#include <string_view>

// A tick label format split into its parts: the text before the number, one
// floating conversion of a double ("%-.6g", "%7.3f", "%10.2E") and the text
// after it. "%%" in the texts around the number stands for one "%".
struct AxisLabelFormat {
    std::string prefix;
    std::string conversion;
    std::string suffix;
};

// Checks a tick label format typed by the user and splits it. Nothing when the
// text does not hold exactly one conversion of the letters e, E, f, g or G
// (with flags, width and precision written as a plain decimal number) or
// leaves a single "%" open at its end.
std::optional<AxisLabelFormat> ParseAxisLabelFormat(std::string_view text);
