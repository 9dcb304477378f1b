#pragma once
// What the Subroutines dialog does to the project's subroutines: the store's
// operations with the recompilations and curve updates they bring, and the
// program windows it opens. The program windows implement it; tests fake it.
#include "program/IdentifierRules.h"
#include "program/SubroutineBlock.h"

#include <optional>
#include <string>
#include <vector>

namespace program {

class SubroutineActions {
public:
    virtual ~SubroutineActions() = default;

    virtual int count() const = 0;
    // Subroutine k's name and its formal parameters on one line.
    virtual std::string name(int k) const = 0;
    virtual std::string formalList(int k) const = 0;
    // The subroutine shown in the program window a reference would be
    // inserted into; -1 when that window holds a formula.
    virtual int targetSubroutine() const = 0;

    // Deletes subroutine k (-1: all of them), closing its window unsaved.
    virtual void Remove(int k) = 0;
    // Inserts a copy of subroutine k, under a name of its own, at k + 1.
    virtual void Duplicate(int k) = 0;
    // Exchanges subroutines k and k + d (d = -1 or +1).
    virtual void Swap(int k, int d) = 0;

    // The clipboard: subroutine k (-1: all of them) put on it, false when it
    // could not take them (the user was told); the subroutines it holds.
    virtual bool Copy(int k) = 0;
    virtual std::optional<std::vector<CopiedSubroutine>> ClipboardSubroutines() = 0;
    // The project's names a pasted subroutine's name meets.
    virtual NameSpaces nameSpaces() const = 0;
    // A pasted subroutine inserted at `at`, compiled.
    virtual void InsertPasted(int at, const CopiedSubroutine& subroutine) = 0;
    // Subroutine m replaced by a pasted one, its window closed unsaved; false
    // when m went with its window, as a subroutine that was never stored.
    virtual bool ReplacePasted(int m, const CopiedSubroutine& subroutine) = 0;
    // After pasting: every program compiles against the new subroutines.
    virtual void AfterPaste() = 0;

    // The questions and notices of pasting: the overwrite prompt's answer
    // (COverwritePromptDlg's codes), a refused name, the coinciding names.
    virtual int AskOverwrite(const std::string& name) = 0;
    virtual void Warn(const std::string& message) = 0;
    virtual void ShowConflicts(const std::vector<IdentifierConflict>& conflicts) = 0;
};

} // namespace program
