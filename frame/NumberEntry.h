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
