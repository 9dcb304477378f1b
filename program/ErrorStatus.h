#pragma once
// What a program window reports of its program: the status line text and the
// lines the editor highlights (compile error, run-time stop, warning).
#include "formula/EqData.h"
#include "formula/FormulaContext.h"
#include "formula/OpData.h"

#include <string>

namespace program {

constexpr size_t kMaxStatusLength = 499;

// The state of a program window the status line depends on.
struct ProgramErrorState {
    bool isNew = false;            // not compiled into the store yet
    bool edited = false;           // the text changed since the last compilation
    bool signatureChanged = false; // name or formal parameters changed, not applied
};

// The status line: empty for a new program; after an edit the compiler's
// warning (nothing after a failed compilation); otherwise the compile error,
// else the run-time error recorded in the stored code `stored`, else the
// warning. `subroutine` is the program's subroutine index, -1 for a formula.
std::string StatusText(const ProgramErrorState& state, const formula::EQDATA& equation, const formula::OPDATA& stored,
                       int subroutine, const formula::FormulaContext& context);

struct ErrorLines {
    int compile = -1;
    int runtime = -1;
    int warning = -1;
};

// The lines to highlight (0-based, -1 none): only the compile error after a
// failed compilation; else the line where the stored code stopped or was
// interrupted, and the compiler's warning line of the working code.
ErrorLines HighlightedLines(const formula::EQDATA& equation, const formula::OPDATA& working,
                            const formula::OPDATA& stored, bool signatureChanged);

// The line to show first: the first of compile error, run-time stop and
// warning that is set; -1 for none.
int FirstErrorLine(const ErrorLines& lines);

} // namespace program
