#pragma once
#include "graph/AxisLabelFormat.h"

#include <string>

// How the label of one tick is written.
enum class TickLabelKind {
    Linear,     // the value with the axis's label format
    LogWithTen, // log10(|y|) axis: "10" with the value raised after it
    LogPlain,   // log10(|y|) axis: the value with the log label format, on one line
};

// The pieces of one tick label, drawn left to right: the main text, " x " in
// the font of the multiplication sign, "10", the raised exponent, the suffix.
struct TickLabelText {
    std::string main;
    bool timesSign = false;
    bool ten = false;
    std::string exponent; // empty when nothing is raised
    std::string suffix;
};

// The label of a tick with `value` in shown units (decades on a log axis).
// `format` is the active format of the kind: the label format, the log
// exponent format (LogWithTen) or the log label format (LogPlain). A linear
// label whose number has a decimal exponent writes it as "1.2E6" when
// `exponentWithE` is set, else as 1.2 x 10 with the exponent raised.
TickLabelText MakeTickLabelText(double value, const AxisLabelFormat& format, TickLabelKind kind, bool exponentWithE);
