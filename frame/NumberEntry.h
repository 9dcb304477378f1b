#pragma once
#include <cstddef>
#include <string>

namespace platform {
class StringTable;
}

namespace frame {

// The edit field a number is read from, kept apart from the toolkit so that
// the reading rules are tested without a display.
class NumberEditField {
public:
    virtual ~NumberEditField() = default;
    // The first line of the field's text.
    virtual std::string firstLine() const = 0;
    virtual void setText(const std::string& text) = 0;
    // Selects the whole text, scrolls the caret into view and takes the focus.
    virtual void selectAllAndFocus() = 0;
};

// Result codes of ReadNumberFromEdit.
namespace entry {
constexpr int Ok = 0;
constexpr int FormatErrorSilent = 1, FormatErrorShown = 2;
constexpr int RangeErrorSilent = -1, RangeErrorShown = -2;
constexpr int PlusInfinity = -10, PlusInfinitySilent = -11, PlusInfinityShown = -12;
constexpr int MinusInfinity = -20, MinusInfinitySilent = -21, MinusInfinityShown = -22;
} // namespace entry

// Kinds of ParseInfNanSuffix.
namespace suffix {
constexpr int None = 0, Infinity = 1, Indefinite = 2, QuietNan = 3;
} // namespace suffix

// The program's no-value result (quiet NaN, bit pattern FFF8000000000000).
double NanValue();

// Reads the run time's special suffixes "#INF", "#IND" and "#QNAN" (any case)
// at `position`, which points at the "#" of `text`. On success the position
// moves to the end of the text, `kind` gets 1, 2 or 3, and the result is
// +-infinity (by the sign of `number`) or the no-value NaN. Otherwise the
// position stays, `kind` becomes 0 and `number` is returned unchanged.
double ParseInfNanSuffix(double number, const std::string& text, size_t& position, int* kind);

// Reads a number from `edit` (or, without one, from `*textBuffer`), checks it
// against the bounds and reports a refusal in a message box. Commas count as
// decimal points; "1.#INF" and overflowing numbers are infinities. Returns a
// code of `entry`; `result` is written only for codes 0, -1, -11 and -21.
// When `textBuffer` is given it receives the message text of a refusal.
int ReadNumberFromEdit(void* owner, NumberEditField* edit, double& result, const std::string& name, int strictLower,
                       double lower, const std::string& lowerText, int strictUpper, double upper,
                       const std::string& upperText, const platform::StringTable* hResources, int reportFormatErrors,
                       int reportRangeErrors, int alternativeWording, int restoreFocus, std::string* textBuffer);

} // namespace frame
