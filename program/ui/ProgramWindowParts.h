#pragma once
// What the program windows take of the application.
#include <functional>

class AppSettings;
class FittingState;
class FormulaProject;
class FormulaWorkspace;
class ModelHost;
class WindowState;

struct ProgramWindowParts {
    FormulaWorkspace& workspace;
    FormulaProject& formulas;
    AppSettings& settings;
    WindowState& windows;
    ModelHost& host;
    // The fitting: a compiled program that feeds a fitting function resets
    // the fit, and window titles stay while the fit deletes the model data.
    FittingState* fitting = nullptr;
    std::function<void()> resetFitting;
};
