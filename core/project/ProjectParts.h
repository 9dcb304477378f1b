#pragma once
// The parts of the application that a project file saves and restores,
// without the windows: the model host with its data store, the parameter
// editor's choice, the settings, the formula workspace, the fitting state
// and the project file's own state. The windows add their records themselves (graphs, information
// window, reference size).
#include <string>

class AppSettings;
class FittingState;
class FormulaWorkspace;
class ModelHost;
class ParameterEditor;
class ProjectState;
struct ProgramBuild;

struct ProjectParts {
    ModelHost& host;
    ParameterEditor& editor;
    AppSettings& settings;
    FormulaWorkspace& workspace;
    FittingState& fitting;
    ProjectState& project;
    const ProgramBuild& build;
    std::string programPath; // the program file, for the relative library paths
};
