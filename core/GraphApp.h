#pragma once
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/AppSettings.h"
#include "core/BuildDate.h"
#include "core/FittingState.h"
#include "core/FormulaProject.h"
#include "core/FormulaWorkspace.h"
#include "core/LanguageChoice.h"
#include "core/ModelHost.h"
#include "core/ParameterEditor.h"
#include "core/ProjectState.h"
#include "core/WindowState.h"
#include "core/project/ProjectParts.h"

// The application object of Curvidor: it holds the whole open project and
// every program-wide setting, as a few owned parts:
//   host()       the model host: model context, data store, plug-in, run;
//   parameterEditor()  the editor program, its process and the link to it;
//   settings()   the settings of new projects in their three copies;
//   workspace()  the formula workspace: parameters, subroutines, user
//                library functions, arrays, additional times;
//   formulas()   the project as the formula language sees it, with the
//                calculation worker and its job records;
//   windows()    what the windows share; project() the project file;
//   language()   the user interface language; fitting() the fitting state.
// Code that needs one part takes that part, not the application. main()
// creates exactly one, on the heap (the model context is large); theApp()
// reaches it. The constructor gives every part its built-in values; it shows
// nothing and opens no file.
class CGraphApp {
public:
    CGraphApp();
    ~CGraphApp();
    CGraphApp(const CGraphApp&) = delete;
    CGraphApp& operator=(const CGraphApp&) = delete;

    // The first line of a project file.
    static constexpr std::string_view m_signature = "Created by Curvidor";
    // The one NaN (bit pattern FFF8000000000000) that stands for no value.
    static constexpr double m_nan = std::bit_cast<double>(0xFFF8000000000000ull);

    ModelHost& host() { return m_host; }
    const ModelHost& host() const { return m_host; }
    ParameterEditor& parameterEditor() { return m_parameterEditor; }
    AppSettings& settings() { return m_settings; }
    const AppSettings& settings() const { return m_settings; }
    FormulaWorkspace& workspace() { return m_workspace; }
    FormulaProject& formulas() { return *m_formulaProject; }
    WindowState& windows() { return m_windows; }
    ProjectState& project() { return m_project; }
    LanguageState& language() { return m_language; }
    const LanguageState& language() const { return m_language; }
    FittingState& fitting() { return m_fitting; }
    const ProgramBuild& build() const { return m_build; }

    // Whether any subroutine reads the model data (FT, FX, TA, XL): asked
    // before changes that would replace the model data.
    bool ProgramsReferenceModelData() const;

    // The parts a project file saves and restores; `programPath` is the
    // program file, for the library paths kept relative to it.
    ProjectParts projectParts(std::string programPath);

private:
    const ProgramBuild m_build;
    FormulaWorkspace m_workspace;
    // After the workspace, whose built-in model arrays it keeps current.
    ModelHost m_host;
    // After the host, whose model it hands to the editor.
    ParameterEditor m_parameterEditor;
    AppSettings m_settings;
    WindowState m_windows;
    ProjectState m_project;
    LanguageState m_language;
    FittingState m_fitting;
    // Last: it reads the other parts while a job runs.
    std::unique_ptr<FormulaProject> m_formulaProject;
};

// The application object main() created, or null when there is none.
CGraphApp* theApp();
