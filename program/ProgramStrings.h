#pragma once
// Identifiers of the texts of the program windows and the identifier rules.
#include <cstdint>

namespace program::ids {
constexpr uint32_t NameEmpty = 3100;            // "%s can not be empty."
constexpr uint32_t IdentifierEmpty = 3101;      // "Identifier can not be empty."
constexpr uint32_t NameSeparators = 3102;       // "%s can not contain separators or special symbols."
constexpr uint32_t IdentifierSeparators = 3103; // "Identifier can not contain separators or special symbols."
constexpr uint32_t NameBeginsWithDigit = 3104;  // "%s can not begin with a number."
constexpr uint32_t IdentifierBeginsWithDigit = 3105;
constexpr uint32_t UsedByGlobalParameter = 3106; // "The name \"%s\" is already used to identify a global parameter."
constexpr uint32_t UsedByLocalParameter = 3107;
constexpr uint32_t UsedBySystemVariable = 3108;
constexpr uint32_t UsedByBuiltInArray = 3109;
constexpr uint32_t UsedByBuiltInFunction = 3110;
constexpr uint32_t UsedBySubroutine = 3111;
constexpr uint32_t UsedByDllFunction = 3112;
constexpr uint32_t UsedByArray = 3113;
constexpr uint32_t ReservedReference = 3114;
constexpr uint32_t WhenNTimeRange = 3120; // "When N > 1, tMax can not be less than tMin."
constexpr uint32_t WhenNXRange = 3121;    // "When N > 1, xMax can not be less than xMin."
constexpr uint32_t NoPoints = 3122;       // "Number of points can not be zero."
constexpr uint32_t MinimumEmpty = 3123;   // "The minimum value input field is empty."
constexpr uint32_t MaximumEmpty = 3124;   // "The maximum value input field is empty."
constexpr uint32_t SaveFormula = 3130;    // "Do you want to save changes to formula \"%s\"?"
constexpr uint32_t SaveSubroutine = 3131;
constexpr uint32_t SaveFormulaAndOthers = 3132;
constexpr uint32_t SaveSubroutineAndOthers = 3133;
constexpr uint32_t ProgramInterrupted = 3134; // "Execution of the program was interrupted at the highlighted line."
constexpr uint32_t FormulaTitleWithId = 3135; // "(%d,F%d)  %s"
constexpr uint32_t CodeEditorOptions = 3136;  // "Code editor options (font size %d pt)..."
constexpr uint32_t UpdateCurvesEntry = 3137;  // "Update curves" (the editor's context menu)
constexpr uint32_t DllListLine = 3140;        // "%d\t%s:  %s (%d), %s"
constexpr uint32_t DllListLineUnbound = 3141; // "%d\t%s (???):  %s (%d), %s"
constexpr uint32_t DllHintNone = 3142;
constexpr uint32_t DllHintOneValue = 3143;
constexpr uint32_t DllHintOneAddress = 3144;
constexpr uint32_t DllHintValues = 3145;
constexpr uint32_t DllHintValuesEnd = 3146;
constexpr uint32_t DllHintAddresses = 3147;
constexpr uint32_t DllHintAddressesEnd = 3148;
constexpr uint32_t DllExample = 3149;     // "An example of the function call:  %s("
constexpr uint32_t ExponentChoice = 3150; // "When < 1e-4  or  >= 1e%d"
constexpr uint32_t PastedSubroutinesCoincide = 3151;
// The rules of the formal parameter list.
constexpr uint32_t FormalAddressSyntax = 3170;
constexpr uint32_t FormalTooManyDimensions = 3171;
constexpr uint32_t FormalDimensionCharacters = 3172;
constexpr uint32_t FormalMissingBracket = 3173;
constexpr uint32_t FormalArrayParenthesis = 3174;
constexpr uint32_t FormalFunctionSyntax = 3175;
constexpr uint32_t FormalMismatched = 3176;
constexpr uint32_t FormalArgumentLoc = 3177;
constexpr uint32_t FormalArgumentDimensions = 3178;
constexpr uint32_t FormalArgumentBracket = 3179;
constexpr uint32_t FormalTooManyArguments = 3180;
constexpr uint32_t FormalNamedLikeSubroutine = 3181;
constexpr uint32_t FormalDuplicate = 3182;
constexpr uint32_t FormalTooManyParameters = 3183;
// The subjects of the identifier rules' messages ("%s can not be empty.").
constexpr uint32_t FunctionNameSubject = 3184;  // "Function name "
constexpr uint32_t ParameterNameSubject = 3185; // "Parameter name "
} // namespace program::ids

namespace program {
// Registers the English texts; safe to call more than once.
void RegisterProgramStrings();
} // namespace program
