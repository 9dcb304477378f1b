#pragma once
// The application's commands "Elementary analysis" and "Smoothing": each
// runs its dialog over the open graph windows, telling a running parameter
// editor that a modal dialog is open while it runs.
#include <functional>

class AppSettings;
class CurveUpdates;
class FormulaWorkspace;
class ModelHost;
class ParameterEditor;
class WindowState;

namespace analysis {
struct AnalysisSettings;
}

namespace frame {
class CCmdTarget;
class CInformationWindow;
class CMainFrame;
} // namespace frame

struct AnalysisCommandParts {
    ModelHost& host;
    const AppSettings& settings;
    FormulaWorkspace& workspace;
    WindowState& windows;
    ParameterEditor& editor;
    frame::CInformationWindow& information;
    std::function<frame::CMainFrame*()> mainFrame;
    std::function<CurveUpdates*()> curveUpdates;
    std::function<void()> refreshProgramWindows;
};

class CAnalysisCommands {
public:
    explicit CAnalysisCommands(AnalysisCommandParts parts);

    void Register(frame::CCmdTarget& target);
    // Commands 32803 and 32821.
    void OnElementaryAnalysis();
    void OnSmoothing();

private:
    template <typename Dialog> void RunDialog();
    analysis::AnalysisSettings Settings() const;

    AnalysisCommandParts m_parts;
};
