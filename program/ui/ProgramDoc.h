#pragma once
// CProgramDoc: the document of one program window, a formula of a graph or a
// subroutine. It holds working copies of the program's record and compiled
// code, compiles the editor's text into them, writes the program back into
// its store and computes a formula's curve, and holds the program's errors
// as its status line and error lines. It knows neither its windows nor the
// programming tools: what changed goes to the program windows through
// ProgramDocHost, which show it in them.
#include "core/FormulaData.h"
#include "core/NewWindowRequest.h"
#include "core/ViewRecords.h"
#include "formula/EqData.h"
#include "formula/FuncArgInfo.h"
#include "formula/OpData.h"
#include "frame/DocumentSubject.h"
#include "frame/WorkspaceDialogs.h"
#include "frame/ui/DocView.h"
#include "graph/FormulaToolsTarget.h"
#include "program/ErrorStatus.h"
#include "program/ParameterList.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <string>

class CGraphView;
class ProgramDocHost;
class ProgramTextState;

namespace frame {
class CTextBuffer;
}

class CProgramDoc : public frame::CDocument,
                    public frame::DocumentSubject,
                    public frame::ProgramDocumentPort,
                    public FormulaToolsTarget,
                    public ProgramEditState {
public:
    // The program the new-window request names: a subroutine (-2, -3-k: a
    // new one), or a formula of a graph window, given by number or else the
    // graph's current curve (a new formula when that is none). With an order
    // of 0 or more the window is restored from that program-window record of
    // the project being loaded.
    CProgramDoc(ProgramDocHost& host, const NewWindowRequest& request);
    ~CProgramDoc() override;

    // DocumentSubject: what the application's window search compares.
    int shownSubroutine() const override;
    int shownGraph() const override;
    int shownFormula() const override;

    // Loads the program (a new one is made first) and compiles it; false
    // when there is no such program.
    bool OnNewDocument() override;
    void OnCloseDocument() override;

    // ProgramDocumentPort: what the workspace commands use of the window.
    bool isFormula() const override { return m_subroutineIndex == -1; }
    int selectedCurve() const override;
    void setSelectedCurve(int curve) override;
    void MarkChangedSinceCompile() override;
    int caretColumn() const override;
    void InsertAtCaret(const std::string& text, int caretColumn) override;
    void ActivateFrame() override;
    void FocusFrame() override;

    // FormulaToolsTarget: what the programming tools window reaches.
    std::string toolsTitle() const override;
    std::string toolsStatus() const override;
    void InsertReference(int kind) override;
    const CurveSet* formulaCurves() const override;
    bool inTimeGraph() const override;
    int formulaNumber() const override { return m_formulaIndex; }
    formula::EQDATA& argumentRecord() override { return m_eqData; }
    tools::ArgumentFields& argumentFields() override { return m_arguments; }
    int ownXDataset() const override;
    tools::SystemSets systemSets() const override;
    void ResolveArgumentRange() override;
    void MarkArgumentsChanged() override;
    // The model data that the formula's arguments are linked to go, or
    // were shaped without the linked record (from `level` on): the window
    // turns to an independent set of its own, made at its next calculation.
    void LeaveModelLink(int level);

    frame::CTextBuffer& buffer() const;
    formula::OPDATA& workingCode() { return m_opData; }
    const formula::EQDATA& workingRecord() const { return m_eqData; }
    // The program's working copies and its stored record and code; false
    // when its store is gone (its graph closed).
    bool programCopies(std::optional<program::ProgramCopies>& copies);
    // The program's record in its store (its name and local parameters as
    // stored); none while the program is not stored yet.
    formula::EQDATA* storedRecord() const;
    CGraphView* graph() const;
    ProgramDocHost& host() const { return m_host; }
    // The editor's text changed since the last compilation.
    bool edited() const;
    // Anything not stored yet: a new program, edits, a changed signature.
    bool HoldsChanges() const;
    std::string programName() const { return m_eqData.name; }
    const program::ErrorLines& errorLines() const { return m_errorLines; }
    // The status line: the last compilation's or run's message, empty while
    // the text is edited.
    const std::string& statusText() const { return m_statusText; }
    // ProgramEditState: what the store asks of the open window. The working
    // code while the window holds no change; the subroutine moved to number
    // `index` in the store.
    formula::OPDATA* appliedWindowCode() override;
    void subroutineMoved(int index) override;

    // Compiles the text into the working copies and stores text and code.
    void CompileProgram();
    // Formulas: checks the argument values and computes the curve (or, with
    // `compileOnly`, leaves it waiting). Non-zero when the calculation was
    // refused or the program has errors.
    int CalculateCurve(bool compileOnly);
    // Formulas: argument values wait to be applied (another source, a range
    // or a set still to be made, a new formula).
    bool ArgumentsPending() const;
    void UpdateTitle();
    // The formula's record changed outside the editor (renamed in its curve
    // format, taken out of an X dataset or joined by other curves): the
    // editor's copy takes the stored name and the source of the X values,
    // which its next apply keeps, and its title and tools follow.
    void TakeStoredRecord();
    // The status line and the highlighted lines from the stored program.
    void OnRefreshErrorPosition();
    // Takes the stored compile outcome into the working copies, then shows it.
    void TakeStoredErrorState();
    // Font size one step up (> 0), down (< 0), or as it is (0), for every
    // window.
    void SetEditorFont(int step);
    int fontSize() const { return m_viewData.fontSize; }
    // The main menu's "Code editor options" entry names this window's font
    // size while the window is the active one.
    void ShowFontSizeInMenu();
    // A formula's window made active makes its formula the graph's current
    // curve (and the legend's selection, when the legend lists it); leaving
    // the window leaves the graph without one.
    void OnViewActivated(bool active);
    // Inserts a call of user library function `function` at the caret of the
    // active view: its name, "(" and a place per argument, the caret two
    // columns behind the parenthesis.
    void InsertDllReference(int function);
    // "Name and formal parameters...": the subroutine's header dialog; a
    // changed header goes into the working copies, to be stored on apply.
    void OnSubroutineName();
    // Closes the window and drops what was not applied, without a question
    // (its program or its graph goes).
    void CloseWithoutSaving();
    // Its program is being deleted (a formula from its graph, a subroutine
    // from the store, or replaced by a pasted one): the window lets go of
    // it and closes without saving.
    void LeaveDeletedProgram();
    bool programGone() const { return m_programGone; }
    // The close question; true when the window may close.
    bool OnCloseQuery();
    // The window's view state (with the placement its frame stored last)
    // into its program's store, where a project file takes it from.
    void StoreViewData();
    // The window's record for a project file: its view state with the
    // program it shows and the placement its frame stored last.
    PRGVIEWDATA SavedWindowRecord();

    int m_subroutineIndex = -1;
    int m_formulaIndex = -1;
    // Made from the program-window record of a loaded project, until its
    // frame first takes the record's placement.
    bool m_restoredFromRecord = false;
    int m_isNew = 0;
    int m_modified = 0;
    int m_signatureChanged = 0;
    int m_calcRefused = 0;
    int m_closing = 0;
    // The program left the store while the window was open.
    bool m_programGone = false;
    // The fitting function this formula is, or whose code calls this
    // subroutine; -1 for none.
    int m_fitFunctionIndex = -1;
    // A formula whose argument set is still to be chosen, and whose range
    // is still to be entered, in the tools window.
    int m_linkUnset = 0;
    int m_rangeIncomplete = 0;
    PRGVIEWDATA m_viewData;
    formula::FUNCARGINFO m_argInfo;

private:
    void LoadSubroutine();
    bool LoadFormula();
    void CompileWorkingCopies();
    void ShowErrorStatus();
    void SetStatusText(std::string text);
    void OnBufferModified(bool modified);
    void DiscardEdits();
    void RemoveNeverCompiled();
    // The program is in its store still, where the window knows it.
    bool ProgramStored() const;
    std::string storedText() const;
    formula::OPDATA* storedCode() const;
    void OnActivateGraphWindow();
    // "Open table window" of a formula: its graph's data table, showing the
    // formula's columns.
    void OnOpenTableWindow();
    // "Curve format and name..." of the formula, on its graph.
    void OnCurveFormat();
    int FindFitFunction() const;
    // The argument fields of a formula just loaded.
    void LoadArgumentFields();
    // A formula's argument values into its graph before its curve is
    // computed; false when they are refused (the message shown).
    bool ApplyArgumentValues();
    // The values of the set the formula's X dataset reference names.
    std::vector<double> LinkedValues() const;

    ProgramDocHost& m_host;
    QPointer<CGraphView> m_pGraphView;
    std::shared_ptr<ProgramTextState> m_text;
    formula::EQDATA m_eqData;
    formula::OPDATA m_opData;
    program::ErrorLines m_errorLines;
    tools::ArgumentFields m_arguments;
    std::string m_statusText;
    bool m_discarding = false;
    // The kept buffer outlives this document: its notice goes when it does.
    QMetaObject::Connection m_modifiedNotice;
};
