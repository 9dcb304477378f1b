#pragma once
#include "core/AxisOptions.h"
#include "core/ByteImage.h"
#include "core/CurveOptions.h"
#include "core/GraphFontOptions.h"
#include "core/ViewRecords.h"

// The built-in contents of the settings records and templates that the
// application holds and that the defaults file and the project file store.

enum class AxisGraphKind { TimeFunctions, CoordinateFunctions };
enum class GraphFontKind { First, Second };

AXISOPTIONS BuiltInAxisSettings(AxisGraphKind kind);
GraphFontBlock BuiltInGraphFont(GraphFontKind kind);
CalcOptions BuiltInCalcOptions();
// The defaults of new program windows (the data import options block of the
// defaults file): 13 points, status bar shown, size and position kept, no
// placement yet.
PRGVIEWDATA BuiltInImportOptions();
DATASETFITDATA FittedDatasetTemplate();
ANALYSISOPTIONS AnalysisOptionsTemplate();
SMOOTHINGOPTIONS SmoothingOptionsTemplate();
// The view state of a new array window. Its recalculate-on-edit word comes
// from the calculation options at start-up (SetArrayViewWordFromCalcOptions).
ARRAYVIEWDATA ArrayViewTemplate();
void SetArrayViewWordFromCalcOptions(ARRAYVIEWDATA& view, const CalcOptions& options);
