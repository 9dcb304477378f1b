#pragma once
// The Subroutines dialog's operations in the program: the subroutine store
// with the recompilations and curve updates each change needs, the open
// program windows following their subroutines.
#include "program/SubroutineActions.h"

class CProgramDoc;
class ProgramWindows;
struct Subroutines;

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

private:
    Subroutines& subroutines() const;

    ProgramWindows& m_windows;
    CProgramDoc* m_target;
};
