#pragma once
// Run-time errors of compiled code: the recording into the code object's
// error record (first error only) and the texts the program windows show.
// Recording never throws; the activation that failed ends with NaN.

#include "formula/EvalFrame.h"
#include "formula/FormulaContext.h"
#include "formula/OpData.h"

#include "platform/StringTable.h"

#include <cstdint>
#include <span>
#include <string>

namespace formula {

enum RuntimeErrorKind : std::int32_t {
    ErrorNone = 0,
    ErrorArray = 1,
    ErrorBuiltIn = 2,
    ErrorDll = 3,
    ErrorCallDepth = 4,
    ErrorXUndefined = 5,
    ErrorNesting = 6,
};

// Detail codes of kind 1.
enum ArrayErrorDetail : std::int32_t {
    ArrayIndexOutOfBounds = 1,
    ArrayNotAllocated = 2,
    ArrayReadOnly = 3,
};

// The string ids of the run-time error texts.
enum RuntimeMessage : std::uint32_t {
    MsgRuntimeCallDepth = 2404,
    MsgRuntimeXUndefined = 2766,
    MsgRuntimeNesting = 2902,
    MsgRuntimeArrayHead = 2910,
    MsgRuntimeArrayHeadInSubroutine = 2911,
    MsgRuntimeIndexOutOfBounds = 2912,
    MsgRuntimeNotAllocated = 2913,
    MsgRuntimeReadOnly = 2914,
    MsgRuntimeBuiltInHead = 2915,
    MsgRuntimeBuiltInHeadInSubroutine = 2916,
    MsgRuntimeDll = 2917,
    MsgRuntimeDllInSubroutine = 2918,
    MsgRuntimeDllCode = 2919,
    MsgRuntimeDllCodeInSubroutine = 2920,
    MsgRuntimeInterrupted = 2921,
    MsgRuntimeInvertType = 2922, // 2922-2924: Invert details 1-3
    MsgRuntimeSize2NotArray = 2925,
    MsgRuntimeIntegrationFirst = 2926, // 2926-2935: integration details 1-10
    MsgRuntimeSum2Zero = 2936,
    MsgRuntimeRootFirst = 2937, // 2937-2940: root finder details 1-4
    MsgRuntimeHistNotFloat = 2941,
    MsgRuntimeHistNotSorted = 2942,
};

// Registers the English texts once (idempotent).
void registerRuntimeMessages();

// The English texts of run-time errors. An array error is shown as one of
// the array heads (MsgRuntimeArrayHead...) and its detail, a built-in's as
// one of the built-in heads and the detail that built-in gives; the other
// texts stand alone.
std::span<const platform::StringEntry> runtimeMessageTexts();
// The text id of an array error's detail (ArrayErrorDetail), 0 for none.
std::uint32_t ArrayErrorDetailText(int detail);
// The text id of built-in `opcode`'s error detail `detail`, 0 for none.
std::uint32_t BuiltInErrorDetailText(int opcode, int detail);

// Recording for the frame's code object (and the caller's, when it has no
// error yet). position: the failing instruction in the frame's code.
void RecordRuntimeError(int position, const EVALFRAME& frame, int kind);
void RecordArrayError(int detail, int position, const EVALFRAME& frame, int arrayNumber);
void RecordBuiltinError(int detail, int position, const EVALFRAME& frame, int opcode);
void RecordDllError(int errorCode, int position, const EVALFRAME& frame, int function);

// Copies a recorded error of `from` into `to` when `to` has none (the kind,
// object index, detail and source; not the line).
void CopyRuntimeError(const OPDATA& from, OPDATA& to);

bool hasRuntimeError(const OPDATA& code);

// The error line text of `code` as the window of program `documentSubroutine`
// (-1 for a formula or expression) shows it; names come from `context`.
// Empty when the record holds nothing to report (the window then shows its
// compile message).
std::string RuntimeErrorText(const OPDATA& code, int documentSubroutine, const FormulaContext& context);

} // namespace formula
