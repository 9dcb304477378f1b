/*
 * Picks what a program window reports from the compiler's record and the code objects. The
 * equation's one message is a compile error when errorFlag is set and a warning otherwise, so
 * StatusText and HighlightedLines test that flag before they look at run-time state.
 * FirstErrorLine then reduces the lines found to one.
 */
#include "program/ErrorStatus.h"

#include "formula/RuntimeErrors.h"

namespace program {

namespace {

std::string Limited(std::string text)
{
    if (text.size() > kMaxStatusLength)
        text.resize(kMaxStatusLength);
    return text;
}

int InstructionLine(const formula::OPDATA& code, int position)
{
    // A position outside the instructions gives no line instead of an invalid index.
    if (position < 0 || position >= static_cast<int>(code.instructions.size()))
        return -1;
    return code.instructions[static_cast<size_t>(position)].srcLine;
}

} // namespace

std::string StatusText(const ProgramErrorState& state, const formula::EQDATA& equation, const formula::OPDATA& stored,
                       int subroutine, const formula::FormulaContext& context)
{
    if (state.isNew)
        return {};
    if (state.edited)
        return equation.errorFlag ? std::string() : Limited(equation.message);
    if (equation.errorFlag || state.signatureChanged)
        return Limited(equation.message);
    std::string runtime = formula::RuntimeErrorText(stored, subroutine, context);
    return Limited(runtime.empty() ? equation.message : std::move(runtime));
}

ErrorLines HighlightedLines(const formula::EQDATA& equation, const formula::OPDATA& working,
                            const formula::OPDATA& stored, bool signatureChanged)
{
    ErrorLines lines;
    if (equation.errorFlag) {
        lines.compile = working.compileErrorLine;
        return lines;
    }
    lines.warning = working.firstUnsetReadLine;
    // With a changed signature the stored code is not consulted, so no run-time line is set.
    if (signatureChanged)
        return lines;
    // A recorded error wins over an interrupt position, and that over the current position; a
    // negative position means not set.
    if (formula::hasRuntimeError(stored))
        lines.runtime = stored.errorLine;
    else if (stored.interruptPos >= 0)
        lines.runtime = InstructionLine(stored, stored.interruptPos);
    else if (stored.curPos >= 0)
        lines.runtime = InstructionLine(stored, stored.curPos);
    return lines;
}

int FirstErrorLine(const ErrorLines& lines)
{
    for (int line : {lines.compile, lines.runtime, lines.warning})
        if (line >= 0)
            return line;
    return -1;
}

} // namespace program
