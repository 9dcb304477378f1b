/*
 * Keeps the first runtime error of a code object and later turns it into message text. The Record
 * functions pack kind, detail and object number into an ErrorRecord; record claims errorSource
 * atomically and then fills the OPDATA fields, in the failing code and, for an error in a
 * subroutine, in the caller's code too if that is a different object. RuntimeErrorText picks a
 * text by the nonzero object index or else by the kind, after making sure the message table is
 * registered. A record takes another error only after errorSource is back at -2.
 */
#include "formula/RuntimeErrors.h"

#include "formula/Opcodes.h"

#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <atomic>
#include <mutex>

namespace formula {

namespace {

// Entries written as a base id plus an offset must keep their order, because the detail functions
// compute the id as base + detail - 1. The head texts end without a full stop, since a detail text
// with its own leading space and full stop is appended to them.
const platform::StringEntry kRuntimeTexts[] = {
    {MsgRuntimeCallDepth,
     "Runtime error: subroutine call depth (nesting level) exceeds %d. Stack overflow is possible."},
    {MsgRuntimeXUndefined,
     "Runtime error: coordinate X value is undefined. Interpolated values of f(x,t) functions "
     "(i.e., \"FX1\", \"FX2\", etc.) can not be calculated."},
    {MsgRuntimeNesting,
     "Runtime error: number of nested calls to built-in integration, summation or iteration "
     "functions exceeds %d."},
    {MsgRuntimeArrayHead, "Runtime error when referencing array \"%s\""},
    {MsgRuntimeArrayHeadInSubroutine, "Runtime error in subroutine \"%s\" referencing array \"%s\""},
    {MsgRuntimeIndexOutOfBounds, " (index is out of bounds)."},
    {MsgRuntimeNotAllocated, " (array is not allocated)."},
    {MsgRuntimeReadOnly, " (an attempt to modify a read-only array)."},
    {MsgRuntimeBuiltInHead, "Runtime error when executing the built-in function \"%s\""},
    {MsgRuntimeBuiltInHeadInSubroutine,
     "Runtime error in subroutine \"%s\" when executing the built-in function \"%s\""},
    {MsgRuntimeDll, "Runtime error in DLL function \"%s\"."},
    {MsgRuntimeDllInSubroutine, "Runtime error in subroutine \"%s\" while executing DLL function \"%s\"."},
    {MsgRuntimeDllCode, "Runtime error in DLL function \"%s\" (error code %d)."},
    {MsgRuntimeDllCodeInSubroutine,
     "Runtime error in subroutine \"%s\" while executing DLL function \"%s\" (error code %d)."},
    {MsgRuntimeInterrupted, "Execution of the program was interrupted at the highlighted line."},
    {MsgRuntimeInvertType, " (matrix elements are not 64-bit floating-point numbers)."},
    {MsgRuntimeInvertType + 1, " (matrix is not square)."},
    {MsgRuntimeInvertType + 2, " (insufficient memory for work arrays)."},
    {MsgRuntimeSize2NotArray, " (first argument is not array address)."},
    {MsgRuntimeIntegrationFirst, " (error code 1: maximum number of subdivisions has been achieved)."},
    {MsgRuntimeIntegrationFirst + 1, " (error code 2: the occurrence of roundoff error is detected)."},
    {MsgRuntimeIntegrationFirst + 2, " (error code 3: extremely bad integrand behavior)."},
    {MsgRuntimeIntegrationFirst + 3, " (error code 4: the algorithm does not converge)."},
    {MsgRuntimeIntegrationFirst + 4, " (error code 5: the integral is probably divergent)."},
    {MsgRuntimeIntegrationFirst + 5, " (error code 6: the input is invalid)."},
    {MsgRuntimeIntegrationFirst + 6, " (the specified maximum number of subintervals is too large)."},
    {MsgRuntimeIntegrationFirst + 7, " (the specified maximum number of Chebyshev moments is too large)."},
    {MsgRuntimeIntegrationFirst + 8, " (insufficient memory for work arrays)."},
    {MsgRuntimeIntegrationFirst + 9, " (floating-point exception)."},
    {MsgRuntimeSum2Zero, " (last argument is equal to zero)."},
    {MsgRuntimeRootFirst,
     " (error code 1: a value B is found such that F(B) = 0. The interval [B,C] may not satisfy "
     "the stopping criterion)."},
    {MsgRuntimeRootFirst + 1,
     " (error code 2: |F(B)| exceeds the input values |F(B)|, |F(C)|. It is likely that B is "
     "close to a pole of f)."},
    {MsgRuntimeRootFirst + 2, " (error code 3: no odd order root was found in the interval)."},
    {MsgRuntimeRootFirst + 3, " (error code 4: number of function evaluations exceeds 500)."},
    {MsgRuntimeHistNotFloat, " (elements of array No. %d are not floating-point numbers)."},
    {MsgRuntimeHistNotSorted, " (elements of array No. 2 are not sorted in ascending order)."},
};

// Run state written by the evaluating threads; several threads may run one
// code object, so every field is touched atomically.
std::atomic_ref<std::int32_t> field(std::int32_t& member)
{
    return std::atomic_ref<std::int32_t>(member);
}

// Claims the error record of `code` for one error; false when it holds one.
bool claimErrorRecord(OPDATA& code, int source)
{
    // -2 marks a free record. The exchange succeeds only from that value, so the first error wins
    // and later ones leave the record as it is.
    std::int32_t none = -2;
    return field(code.errorSource).compare_exchange_strong(none, source, std::memory_order_acq_rel);
}

struct ErrorRecord {
    int kind = 0;
    int detail = 0;
    // Stored one higher than the real number, so that number 0 can be told from "no object", which
    // is 0.
    int objectIndex = 0; // number + 1
};

// Writes only the index field that belongs to the kind. RuntimeErrorText tests the index fields
// before the kind, so setting an unrelated one would select the wrong message.
void fillRecord(OPDATA& code, const ErrorRecord& record)
{
    code.errorKind = record.kind;
    if (record.kind >= ErrorArray && record.kind <= ErrorDll)
        code.errorDetail = record.detail;
    if (record.kind == ErrorArray)
        code.arrayErrorIndex = record.objectIndex;
    if (record.kind == ErrorBuiltIn)
        code.builtinErrorIndex = record.objectIndex;
    if (record.kind == ErrorDll)
        code.dllErrorIndex = record.objectIndex;
}

// The two records are claimed independently: the caller's may be filled even when the code's own
// already holds an error, and the reverse. The caller's errorLine is not set, because position
// counts instructions of frame.code. In both records the source is the subroutine index, which
// lets the caller's message name the subroutine.
void record(int position, const EVALFRAME& frame, const ErrorRecord& error)
{
    OPDATA& code = *frame.code;
    if (claimErrorRecord(code, frame.subroutineIndex)) {
        fillRecord(code, error);
        // A position outside the instruction list gives line -1 instead of an invalid read.
        bool valid = position >= 0 && position < static_cast<int>(code.instructions.size());
        code.errorLine = valid ? code.instructions[position].srcLine : -1;
        // RuntimeErrorText takes a curPos of 0 or more as a sign of an interrupted run, so it is
        // cleared here.
        field(code.curPos).store(-1, std::memory_order_relaxed);
    }
    if (frame.subroutineIndex >= 0 && frame.callerCode && frame.callerCode != frame.code &&
        claimErrorRecord(*frame.callerCode, frame.subroutineIndex))
        fillRecord(*frame.callerCode, error);
}

// An index out of range, such as -1, yields an empty name without asking the context.
std::string subroutineName(const FormulaContext& context, int index)
{
    if (index < 0 || index >= context.subroutineCount())
        return {};
    return context.subroutineName(index);
}

std::string arrayText(const OPDATA& code, bool here, const FormulaContext& context)
{
    // Undoes the + 1 of RecordArrayError. A number outside the user and built-in arrays leaves the
    // quotes in the message empty.
    int array = code.arrayErrorIndex - 1;
    std::string name =
        array >= 0 && array < context.userArrayCount() + kBuiltInArrayCount ? context.arrayName(array) : "";
    std::string head = here ? platform::formatText(platform::loadString(MsgRuntimeArrayHead), {name})
                            : platform::formatText(platform::loadString(MsgRuntimeArrayHeadInSubroutine),
                                                   {subroutineName(context, code.errorSource), name});
    // A detail without a text returns 0, and the head then stands alone.
    if (std::uint32_t detail = ArrayErrorDetailText(code.errorDetail))
        head += platform::loadString(detail);
    return head;
}

std::string builtInText(const OPDATA& code, bool here, const FormulaContext& context)
{
    int opcode = code.builtinErrorIndex - 1;
    std::string name = opcode >= 0 && opcode < kBuiltInCount ? std::string(opcodeName(opcode)) : "";
    std::string text = here ? platform::formatText(platform::loadString(MsgRuntimeBuiltInHead), {name})
                            : platform::formatText(platform::loadString(MsgRuntimeBuiltInHeadInSubroutine),
                                                   {subroutineName(context, code.errorSource), name});
    // The detail is also passed as a format argument because the Hist text contains a %d: detail 2
    // reads "elements of array No. 2 are not floating-point numbers".
    if (std::uint32_t detail = BuiltInErrorDetailText(opcode, code.errorDetail))
        text += platform::formatText(platform::loadString(detail), {code.errorDetail});
    return text;
}

std::string dllText(const OPDATA& code, bool here, const FormulaContext& context)
{
    int function = code.dllErrorIndex - 1;
    bool known = function >= 0 && function < context.dllFunctionCount();
    std::string name = known ? context.dllFunctionName(function) : "";
    // An error code equal to the function's argument count selects the text without a code. For a
    // function of 3 arguments, code 3 gives that text, while code 2 is shown as "(error code 2)".
    // An unknown function always shows its code.
    bool exception = known && code.errorDetail == context.dllArgumentCount(function);
    std::string sub = subroutineName(context, code.errorSource);
    if (exception)
        return here ? platform::formatText(platform::loadString(MsgRuntimeDll), {name})
                    : platform::formatText(platform::loadString(MsgRuntimeDllInSubroutine), {sub, name});
    return here
        ? platform::formatText(platform::loadString(MsgRuntimeDllCode), {name, code.errorDetail})
        : platform::formatText(platform::loadString(MsgRuntimeDllCodeInSubroutine), {sub, name, code.errorDetail});
}

} // namespace

std::span<const platform::StringEntry> runtimeMessageTexts()
{
    return kRuntimeTexts;
}

// Returns a message id, or 0 when the detail has no text. The ids from MsgRuntimeIndexOutOfBounds
// on must stay consecutive and in the order of the detail values.
std::uint32_t ArrayErrorDetailText(int detail)
{
    return detail >= ArrayIndexOutOfBounds && detail <= ArrayReadOnly
        ? std::uint32_t(MsgRuntimeIndexOutOfBounds + detail - 1)
        : 0;
}

// The same detail number means different things for different built-ins, so the opcode chooses the
// base id. Detail 5 of OpInt gives offset 4, the "probably divergent" text.
std::uint32_t BuiltInErrorDetailText(int opcode, int detail)
{
    switch (opcode) {
    case OpInvert: return detail >= 1 && detail <= 3 ? std::uint32_t(MsgRuntimeInvertType + detail - 1) : 0;
    case OpSize2: return detail == 1 ? std::uint32_t(MsgRuntimeSize2NotArray) : 0;
    case OpInt:
    case OpInt2:
    case OpInti:
    case OpInti2:
    case OpIntw:
    case OpIntw2: return detail >= 1 && detail <= 10 ? std::uint32_t(MsgRuntimeIntegrationFirst + detail - 1) : 0;
    case OpSum2: return detail == 1 ? std::uint32_t(MsgRuntimeSum2Zero) : 0;
    case OpRoot:
    // The detail is the final RootStatus minus 1: RootNoSignChange (4) arrives as 3 and gives
    // offset 2, "no odd order root". RootConverged would arrive as 0 and has no text.
    case OpRoot2: return detail >= 1 && detail <= 4 ? std::uint32_t(MsgRuntimeRootFirst + detail - 1) : 0;
    case OpHist:
    case OpHist2:
        // Details 1 to 3 are array numbers sharing one text, so no offset is added.
        if (detail >= 1 && detail <= 3)
            return MsgRuntimeHistNotFloat;
        return detail == 4 ? std::uint32_t(MsgRuntimeHistNotSorted) : 0;
    default: return 0;
    }
}

void registerRuntimeMessages()
{
    static std::once_flag once;
    // Threads arriving during the first registration wait for it to finish, so the texts are in
    // place when any call returns.
    std::call_once(once, [] { platform::addBuiltInStrings(kRuntimeTexts); });
}

void RecordRuntimeError(int position, const EVALFRAME& frame, int kind)
{
    // Detail and object stay 0 for kinds without an object. The message is then chosen by kind,
    // provided the record's index fields are still 0.
    record(position, frame, {kind, 0, 0});
}

void RecordArrayError(int detail, int position, const EVALFRAME& frame, int arrayNumber)
{
    record(position, frame, {ErrorArray, detail, arrayNumber + 1});
}

void RecordBuiltinError(int detail, int position, const EVALFRAME& frame, int opcode)
{
    // Opcode 0 is stored as 1; builtInText subtracts the 1 again.
    record(position, frame, {ErrorBuiltIn, detail, opcode + 1});
}

void RecordDllError(int errorCode, int position, const EVALFRAME& frame, int function)
{
    record(position, frame, {ErrorDll, errorCode, function + 1});
}

void CopyRuntimeError(const OPDATA& from, OPDATA& to)
{
    // An error already held by the target is kept. The source subroutine is carried over by the
    // claim itself, while errorLine and curPos of the target stay untouched.
    if (!claimErrorRecord(to, from.errorSource))
        return;
    to.errorKind = from.errorKind;
    to.errorDetail = from.errorDetail;
    to.arrayErrorIndex = from.arrayErrorIndex;
    to.builtinErrorIndex = from.builtinErrorIndex;
    to.dllErrorIndex = from.dllErrorIndex;
}

bool hasRuntimeError(const OPDATA& code)
{
    // -1 is an error outside any subroutine and 0 or more one inside; only lower values mean that
    // there is none.
    return std::atomic_ref<const std::int32_t>(code.errorSource).load(std::memory_order_acquire) >= -1;
}

std::string RuntimeErrorText(const OPDATA& code, int documentSubroutine, const FormulaContext& context)
{
    registerRuntimeMessages();
    // Decides whether the message names the subroutine. With errorSource 2, the text for
    // documentSubroutine 2 leaves the name out, while the text for -1 includes it.
    bool here = code.errorSource == documentSubroutine || code.errorSource < 0;
    if (code.arrayErrorIndex != 0)
        return arrayText(code, here, context);
    if (code.builtinErrorIndex != 0)
        return builtInText(code, here, context);
    if (code.dllErrorIndex != 0)
        return dllText(code, here, context);
    switch (code.errorKind) {
    case ErrorCallDepth: return platform::formatText(platform::loadString(MsgRuntimeCallDepth), {kMaxCallDepth});
    case ErrorXUndefined: return platform::loadString(MsgRuntimeXUndefined);
    case ErrorNesting: return platform::formatText(platform::loadString(MsgRuntimeNesting), {kMaxNestedBuiltIns});
    default: break;
    }
    // Reached only when no recorded error gave a text, so an error takes precedence over an
    // interruption. With neither, the result is an empty string.
    if (code.interruptPos >= 0 || code.curPos >= 0)
        return platform::loadString(MsgRuntimeInterrupted);
    return {};
}

} // namespace formula
