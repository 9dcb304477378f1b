#pragma once
// What the Subroutines dialog does to the project's subroutines: the store's
// operations with the recompilations and curve updates they bring, and the
// program windows it opens. The program windows implement it; tests fake it.
#include <string>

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
};

} // namespace program
