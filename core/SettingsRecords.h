#pragma once
#include "core/ByteImage.h"

// Settings blocks and templates of other parts of the program that the
// application object holds and that the defaults file and the project file
// store as raw images. Their field meanings belong to their owners; here they
// are byte images with their sizes, and the functions below give their
// built-in contents.
using AxisSettingsImage = ByteImage<704>;
using FontBlockImage = ByteImage<232>;
using CalcOptionsImage = ByteImage<92>;
using ImportOptionsImage = ByteImage<80>;
using DatasetFitImage = ByteImage<200>;       // DATASETFITDATA
using AnalysisOptionsImage = ByteImage<64>;   // ANALYSISOPTIONS
using SmoothingOptionsImage = ByteImage<272>; // SMOOTHINGOPTIONS
using ArrayViewImage = ByteImage<188>;        // ARRAYVIEWDATA
using SizingLayoutImage = ByteImage<1260>;    // SIZINGLAYOUT
// The fixed part of the nonlinear fitting state, up to its last word that has
// a built-in value other than zero.
using FitStateImage = ByteImage<588>;

enum class AxisGraphKind { TimeFunctions, CoordinateFunctions };
enum class GraphFontKind { First, Second };

AxisSettingsImage BuiltInAxisSettings(AxisGraphKind kind);
FontBlockImage BuiltInGraphFont(GraphFontKind kind);
CalcOptionsImage BuiltInCalcOptions();
ImportOptionsImage BuiltInImportOptions();
DatasetFitImage FittedDatasetTemplate();
AnalysisOptionsImage AnalysisOptionsTemplate();
SmoothingOptionsImage SmoothingOptionsTemplate();
// The view state of a new array window. Its 16-bit word at byte 122 comes
// from the calculation options at start-up (SetArrayViewWordFromCalcOptions).
ArrayViewImage ArrayViewTemplate();
void SetArrayViewWordFromCalcOptions(ArrayViewImage& view, const CalcOptionsImage& options);
// A dialog layout not yet known: first 32 bytes clear, int16 -1 at byte 32.
SizingLayoutImage UnknownSizingLayout();
FitStateImage BuiltInFitState();
