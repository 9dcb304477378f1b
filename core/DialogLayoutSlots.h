#pragma once
// Which of the application's stored dialog layouts (WindowState::
// dialogLayout) each resizable dialog class keeps its size and dividers in:
// one slot per class, kept while the program runs.
#include <cstddef>

enum class DialogLayoutSlot : size_t {
    FunctionList = 0,
    ParameterValues = 1,
    Subroutines = 2, // without "Insert reference", and with it
    SubroutinesWithReference = 3,
    SubroutineName = 4,
    Fitting = 5,
    FitFormulaChoice = 6,
    FitModelFunctionChoice = 7,
    FitParameterChoice = 8,
    FitDatasetOptions = 9,
    Arrays = 10,
    FreeCurves = 11,
    XDatasets = 12,
    AdditionalTimes = 13,
    ModelFunctions = 14, // "Model functions" and its plain twin of the fixed-x list
    FixedXFunctions = 15,
};
