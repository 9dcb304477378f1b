/*
 * Builds the settings records in code, so that they exist without any file being read. Each
 * builder makes a fresh record, sets the fields named in it and returns it by value; fields not
 * named keep what the record type's own initialisation gives them. No state is shared, so changing
 * one returned record leaves later ones as they were. An array view takes a second step:
 * SetArrayViewWordFromCalcOptions changes the record made by ArrayViewTemplate in place.
 */
#include "core/SettingsRecords.h"

#include <algorithm>
#include <limits>

namespace {

// As a pair of bounds, -kLargest and kLargest span every finite double.
constexpr double kLargest = std::numeric_limits<double>::max();

} // namespace

AXISOPTIONS BuiltInAxisSettings(AxisGraphKind kind)
{
    // The kind decides three fields only: the two margins and the label format.
    const bool time = kind == AxisGraphKind::TimeFunctions;
    AXISOPTIONS axis;
    axis.axisLineSide1 = axis.axisLineSide2 = 1;
    axis.labelsSide1 = axis.gridLines = axis.ticksSide1 = axis.ticksOutside = 1;
    axis.rescaleOnCurveChange = axis.rescaleOnTimeOrXChange = 1;
    axis.gridColor = 11; // light grey
    axis.tickLength = 5;
    axis.labelFontSize = 10;
    axis.multiplier = 1.0;
    axis.margin1 = time ? 0.2 : 0.1;
    axis.margin2 = time ? 0.08 : 0.15;
    SetFixedText(axis.labelFormat, time ? "%.7g" : "%.6g");
    SetFixedText(axis.logLabelFormat, "10 ^ %.10g");
    SetFixedText(axis.fontName, "Times New Roman");
    SetFixedText(axis.logExponentFormat, "%.10g");
    std::fill(std::begin(axis.reservedIndexes), std::end(axis.reservedIndexes), -1);
    return axis;
}

GraphFontBlock BuiltInGraphFont(GraphFontKind kind)
{
    GraphFontBlock font;
    SetFixedText(font.faceName, "Times New Roman");
    font.size = 10;
    font.border = kind == GraphFontKind::Second ? 1 : 0;
    return font;
}

CalcOptions BuiltInCalcOptions()
{
    CalcOptions options;
    options.recalcAfterBuiltInArrays = options.recalcAfterArrayEdit = options.savePlotPoints = 1;
    // Entries 0 to 9 of `further` are left as initialised; entry 10 is word 13, so entry 0 is word
    // 3.
    std::fill(std::begin(options.further) + 10, std::end(options.further), 1); // words 13 to 22
    return options;
}

PRGVIEWDATA BuiltInImportOptions()
{
    PRGVIEWDATA options;
    options.orderCounter = -1;
    options.fontSize = 13;
    options.statusBar = 1;
    options.rememberPlacement = 1;
    options.placement.normalRight = -1; // no placement: left is not left of right
    return options;
}

DATASETFITDATA FittedDatasetTemplate()
{
    DATASETFITDATA dataset;
    dataset.dataset = -1;
    // Lower limits start at the bottom and upper ones at the top, so these ranges shut out no
    // finite value until narrowed.
    dataset.rangeStart = dataset.xMin = dataset.xExtentMin = -kLargest;
    dataset.rangeEnd = dataset.xMax = dataset.xExtentMax = kLargest;
    dataset.lastPoint = -1;
    dataset.f = dataset.e = 1.0;
    dataset.rangeGraph = dataset.timeRangeGraph = dataset.rangeFunction = dataset.rangeDataset = -1;
    dataset.inUse = 1;
    return dataset;
}

ANALYSISOPTIONS AnalysisOptionsTemplate()
{
    ANALYSISOPTIONS options;
    options.entireCurve = 1;
    options.statisticsY = 1;
    return options;
}

SMOOTHINGOPTIONS SmoothingOptionsTemplate()
{
    SMOOTHINGOPTIONS options;
    options.entireCurve = 1;
    options.maxInflectionInterval = 1;
    options.autoMargin = 1;
    options.direction = 3; // both
    options.margin = options.adaptiveMargin = 10;
    std::fill(std::begin(options.reserved84), std::end(options.reserved84), -1);
    // No finite y lies below this value.
    options.yThreshold = -kLargest; // no threshold
    options.alpha = options.adaptiveParameter = 0.1;
    return options;
}

ARRAYVIEWDATA ArrayViewTemplate()
{
    ARRAYVIEWDATA view;
    view.orderCounter = -1;
    view.maximumCells = 1000000;
    view.startFixed = {1, 1};
    view.useMaximum = {1, 1};
    return view;
}

// Changes one field and leaves the rest of `view` alone. The cast keeps the low 16 bits: 1 stays
// 1, but 65536 would become 0.
void SetArrayViewWordFromCalcOptions(ARRAYVIEWDATA& view, const CalcOptions& options)
{
    // The window keeps a 16-bit copy of the option.
    view.recalculateOnEdit = static_cast<int16_t>(options.recalcAfterArrayEdit);
}
