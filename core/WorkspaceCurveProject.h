#pragma once
// The curve updates' view of the open project: subroutines and arrays from
// the formula workspace, model functions and stored times from the model
// host, the calculation options from the settings.

#include "core/CurveUpdateTargets.h"

#include <functional>

class AppSettings;
class FormulaProject;
class FormulaWorkspace;
class ModelHost;

class WorkspaceCurveProject : public CurveUpdateProject {
public:
    WorkspaceCurveProject(FormulaProject& formulas, FormulaWorkspace& workspace, ModelHost& host,
                          const AppSettings& settings);

    const formula::DependencyTables& dependencyTables() override;
    bool recalcAfterBuiltInArrays() const override;
    void requestSubroutineReset() override;
    void RecompileAllSubroutines(int skip) override;
    void removeSubroutine(int k) override;
    double latestStoredTime() override;
    bool askUpdateDependentCurves(int curves) override;
    formula::EQDATA* formulaDocumentRecord(int graph, int formula) override;
    bool formulaDocumentHoldsEdits(int graph, int formula, bool activeCounts) const override;
    bool subroutineDocumentChanged(int s) const override;
    void compileSubroutineDocument(int s) override;
    bool closeSubroutineDocument(int s) override;
    void RefreshProgramDocuments() override;

    // Asks the user whether the `curves` curves that depend on changed
    // programs are computed now; without one they always are.
    using UpdateQuestion = std::function<bool(int curves)>;
    void setUpdateQuestion(UpdateQuestion question) { m_updateQuestion = std::move(question); }
    // The open program windows, as the curve updates reach them; without
    // them no window is open.
    void setProgramDocuments(ProgramDocuments* documents) { m_documents = documents; }

private:
    FormulaProject& m_formulas;
    FormulaWorkspace& m_workspace;
    ModelHost& m_host;
    const AppSettings& m_settings;
    formula::DependencyTables m_tables;
    UpdateQuestion m_updateQuestion;
    ProgramDocuments* m_documents = nullptr;
};
