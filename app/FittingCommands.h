#pragma once
// Command 32816 "Nonlinear fitting": the fitting dialog, once the parameter
// editor (whose parameters could change under a fit) is closed; and the
// "Formulas..." manager, the formula list of the fitting's selection without
// a fitting dialog.
#include <memory>
#include <string>

class AppSettings;
class FitGraphWindows;
class FittingState;
class FormulaProject;
class FormulaWorkspace;
class ModelHost;
class ParameterEditor;
class WindowState;

namespace analysis {
class CNLSFDialog;
}

namespace frame {
class CCmdTarget;
class CInformationWindow;
class CMainFrame;
} // namespace frame

struct FittingParts {
    FittingState& fitting;
    FormulaWorkspace& workspace;
    ModelHost& host;
    FormulaProject& formulas;
    WindowState& windows;
    AppSettings& settings;
    ParameterEditor& editor;
    frame::CInformationWindow& information;
};

class CFittingCommands {
public:
    explicit CFittingCommands(FittingParts parts);
    ~CFittingCommands();

    // The graphs the dialogs work on are the frame's.
    void Connect(frame::CMainFrame& frame);
    void Register(frame::CCmdTarget& target);

    void OnNonlinearFitting();
    // "Formulas...".
    void OnFormulaList();
    // The model's status text during a model run of the fit, in the fitting
    // dialog's status line while the dialog is open.
    void ShowModelStatus(const std::string& text);
    // The fitting dialog while it is open, else null.
    analysis::CNLSFDialog* dialog() const { return m_dialog; }

private:
    FittingParts m_parts;
    frame::CMainFrame* m_frame = nullptr;
    std::unique_ptr<FitGraphWindows> m_graphs;
    analysis::CNLSFDialog* m_dialog = nullptr;
};
