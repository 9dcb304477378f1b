#pragma once
// What the programming tools window reaches of the program window it serves:
// its title and error status, its editor's caret, the references it inserts,
// and, for a formula, the argument values of the formula and its graph. The
// program windows' documents implement it.
#include "formula/EqData.h"
#include "graph/FormulaTools.h"

#include <string>

class CurveSet;

class FormulaToolsTarget {
public:
    virtual ~FormulaToolsTarget() = default;

    // The window's title and its status line.
    virtual std::string toolsTitle() const = 0;
    virtual std::string toolsStatus() const = 0;

    // The text at the caret of the editor, which then goes to `caretColumn`
    // and takes the focus.
    virtual int caretColumn() const = 0;
    virtual void InsertAtCaret(const std::string& text, int caretColumn) = 0;
    // A reference to a model f(t) function (1), a model f(x,t) function (2)
    // or a free curve of the graph (3), chosen from their list.
    virtual void InsertReference(int kind) = 0;

    // The curves of a formula's graph, null for a subroutine; whether it is
    // a graph of time functions; the formula's number in it.
    virtual const CurveSet* formulaCurves() const = 0;
    virtual bool inTimeGraph() const = 0;
    virtual int formulaNumber() const = 0;
    // The formula's working record and the argument fields shown with it.
    virtual formula::EQDATA& argumentRecord() = 0;
    virtual tools::ArgumentFields& argumentFields() = 0;
    // The formula's own X dataset while it uses an independent set, -1 none.
    virtual int ownXDataset() const = 0;
    // The model's sets the graph offers.
    virtual tools::SystemSets systemSets() const = 0;
    // The range and N computed again from the argument source.
    virtual void ResolveArgumentRange() = 0;
    // The arguments changed: the window counts as modified.
    virtual void MarkArgumentsChanged() = 0;
};
