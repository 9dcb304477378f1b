#pragma once
// What the document of a program editor or an array window shows. The
// application asks it to find an open window before it makes a second one
// for the same subroutine, formula or array; documents of other kinds do
// not implement it.

namespace frame {

class DocumentSubject {
public:
    virtual ~DocumentSubject() = default;
    // Program windows: the subroutine shown (0 or more), -1 for a formula of
    // a graph, -2 for a subroutine not stored yet.
    virtual int shownSubroutine() const { return -2; }
    // A formula window's graph window number and formula number.
    virtual int shownGraph() const { return -1; }
    virtual int shownFormula() const { return -1; }
    // Array windows: the user array shown.
    virtual int shownArray() const { return -1; }
};

} // namespace frame
