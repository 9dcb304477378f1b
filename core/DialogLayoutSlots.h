#pragma once
// Which of the application's stored dialog layouts (WindowState::
// dialogLayout) each resizable dialog class keeps its size and dividers in:
// one slot per class, kept while the program runs.
#include <cstddef>

namespace dialogLayout {
constexpr size_t kFitting = 0;
constexpr size_t kFitFormulaChoice = 1;
constexpr size_t kFitModelFunctionChoice = 2;
constexpr size_t kFitDatasetChoice = 3;
constexpr size_t kFitParameterChoice = 4;
constexpr size_t kFitDatasetOptions = 5;
} // namespace dialogLayout
