#pragma once
// The Subroutines dialog's operations in the program: the subroutine store
// with the recompilations and curve updates each change needs, the open
// program windows following their subroutines.
#include "program/SubroutineActions.h"

#include <QPointer>

class CProgramDoc;
class CProgramFrame;
class ProgramWindows;
class QWidget;
struct Subroutines;

namespace program {
struct NewSubroutine;
}

class StoreSubroutineActions : public program::SubroutineActions {
public:
    // `target`: the program window a reference would be inserted into, or null.
    StoreSubroutineActions(ProgramWindows& windows, CProgramDoc* target);

    int count() const override;
    std::string name(int k) const override;
    std::string formalList(int k) const override;
    int targetSubroutine() const override;
    void Remove(int k) override;
    void Duplicate(int k) override;
    void Swap(int k, int d) override;

    bool Copy(int k) override;
    std::optional<std::vector<program::CopiedSubroutine>> ClipboardSubroutines() override;
    program::NameSpaces nameSpaces() const override;
    void InsertPasted(int at, const program::CopiedSubroutine& subroutine) override;
    bool ReplacePasted(int m, const program::CopiedSubroutine& subroutine) override;
    void AfterPaste() override;
    int AskOverwrite(const std::string& name) override;
    void Warn(const std::string& message) override;
    void ShowConflicts(const std::vector<program::IdentifierConflict>& conflicts) override;

    // The owner of the questions and notices (the dialog).
    void setOwner(QWidget* owner) { m_owner = owner; }

private:
    // The target window's document while the window stands: a subroutine
    // deleted or replaced in the dialog takes its window along.
    CProgramDoc* target() const;
    Subroutines& subroutines() const;
    // Inserts `subroutine` at `at` and compiles it there.
    void InsertCompiled(int at, program::NewSubroutine subroutine);
    void Compile(int k);
    // Every program compiles against the subroutines as they are now.
    void RecompileAfterChange();

    ProgramWindows& m_windows;
    QPointer<CProgramFrame> m_target;
    QWidget* m_owner = nullptr;
};
