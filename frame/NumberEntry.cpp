/*
 * Reads a number typed into a field or held in a buffer, and turns it into a result code, a value
 * and, on refusal, a message. The text is normalised and parsed first. A format error ends the
 * matter there, while a readable number is classed as finite or infinite and then held against its
 * bounds. The range outcome is subtracted from that class, so one code carries both facts.
 */
#include "frame/NumberEntry.h"

#include "frame/FrameStrings.h"
#include "frame/MessageBoxes.h"
#include "platform/MessageBox.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace frame {

namespace {

constexpr size_t kMaxEntryLength = 1000;

bool onlyBlanksAndTabs(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

std::string entryText(const NumberEditField* edit, const std::string* textBuffer)
{
    // The field wins over the buffer, which is read only when there is no field. The result is a
    // copy, so the caller's buffer can later take the message.
    std::string text = edit ? edit->firstLine() : (textBuffer ? *textBuffer : std::string());
    if (text.size() > kMaxEntryLength)
        text.resize(kMaxEntryLength);
    // Each comma becomes a point, so "2,5" reads as 2.5 and "1,234" as 1.234, not as a thousand.
    std::replace(text.begin(), text.end(), ',', '.');
    return text;
}

// Texts come from the language library the caller passes, else from the
// program's own table.
std::string entryString(const platform::StringTable* hResources, uint32_t id)
{
    // A text the library lacks falls back to the program's own table, one identifier at a time.
    if (hResources) {
        if (const std::string* text = hResources->find(id))
            return *text;
    }
    return platform::loadString(id);
}

int showEntryMessage(const platform::StringTable* hResources, void* owner, const std::string& message, unsigned icon)
{
    return ShowMessageBox(hResources, owner, message, nullptr, platform::mb::Ok | icon);
}

struct Bound {
    int strict;
    double value;
    // A reference to the caller's string, so a Bound must not outlive the call it is made in.
    const std::string& text;
};

// The message id of the bound that `value` violates, or 0.
uint32_t violatedBound(double value, const Bound& lower, const Bound& upper, const Bound*& violated)
{
    // The lower bound is tested first and is the one reported if both are violated. With a bound
    // of 0, the value 0 is refused when strict and accepted otherwise.
    if (lower.strict ? !(value > lower.value) : value < lower.value) {
        violated = &lower;
        return lower.strict ? ids::MustBeGreater : ids::CanNotBeLess;
    }
    if (upper.strict ? !(value < upper.value) : value > upper.value) {
        violated = &upper;
        return upper.strict ? ids::MustBeLess : ids::CanNotBeGreater;
    }
    return 0;
}

} // namespace

int ReadNumberFromEdit(void* owner, NumberEditField* edit, double& result, const std::string& name, int strictLower,
                       double lower, const std::string& lowerText, int strictUpper, double upper,
                       const std::string& upperText, const platform::StringTable* hResources, int reportFormatErrors,
                       int reportRangeErrors, int alternativeWording, int restoreFocus, std::string* textBuffer)
{
    RegisterFrameStrings();
    const std::string text = entryText(edit, textBuffer);
    double value = 0;
    size_t position = platform::parseDecimal(text, value);
    int code = entry::Ok;
    // Parsing stops at the '#' of a text such as "1.#INF", and the suffix decides what it means.
    // Going back to hashAt for anything but infinity leaves the '#' unread, so the blank check
    // below refuses the text.
    if (position < text.size() && text[position] == '#') {
        const size_t hashAt = position;
        int kind = platform::suffix::None;
        double special = platform::ParseInfNanSuffix(value, text, position, &kind);
        if (kind == platform::suffix::Infinity)
            value = special;
        else
            position = hashAt; // a not-a-number text is a format error here
    }

    std::string message;
    bool boxShown = false;
    // Trailing blanks and tabs are tolerated, but any other leftover character makes the whole
    // entry a format error.
    bool formatError = text.empty() || !onlyBlanksAndTabs(std::string_view(text).substr(position));
    if (formatError) {
        message = entryString(hResources, ids::IncorrectNumberFormat);
        if (!name.empty())
            message = platform::formatText(entryString(hResources, ids::FormatErrorWithName), {name, message});
        if (textBuffer)
            *textBuffer = message;
        if (!reportFormatErrors)
            return entry::FormatErrorSilent;
        showEntryMessage(hResources, owner, message, platform::mb::IconExclamation);
        code = entry::FormatErrorShown;
        boxShown = true;
    } else {
        // Only an infinity exceeds the largest finite double.
        if (value > std::numeric_limits<double>::max())
            code = entry::PlusInfinity;
        else if (value < -std::numeric_limits<double>::max())
            code = entry::MinusInfinity;
        const Bound lowerBound{strictLower, lower, lowerText};
        const Bound upperBound{strictUpper, upper, upperText};
        const Bound* violated = nullptr;
        if (uint32_t id = violatedBound(value, lowerBound, upperBound, violated)) {
            // The alternative wording of a bound message has the identifier that follows the
            // normal one. It is used only with a language library.
            if (hResources && alternativeWording)
                ++id;
            std::string quantity = name.empty() ? entryString(hResources, ids::DefaultQuantityName) : name;
            message = platform::formatText(entryString(hResources, id), {quantity, violated->text});
            if (textBuffer)
                *textBuffer = message;
            if (reportRangeErrors) {
                // Subtracting 2 marks a refusal that was shown: 0 becomes -2, -10 becomes -12 and
                // -20 becomes -22. The silent branch subtracts 1 in the same way.
                code -= 2;
                showEntryMessage(hResources, owner, message, platform::mb::IconInformation);
                boxShown = true;
            } else {
                code -= 1;
                // Only a finite number is replaced by the bound it violates, in the result and in
                // the field. A silently refused infinity has code -11 or -21 here and goes on to
                // the end, where the infinity itself is stored.
                if (code == entry::RangeErrorSilent) {
                    result = violated->value;
                    if (edit)
                        edit->setText(violated->text);
                    return code;
                }
            }
        }
    }

    // The focus returns to the field only after the box has been answered, and `result` keeps its
    // old value.
    if (boxShown) {
        if (restoreFocus && edit)
            edit->selectAllAndFocus();
        return code;
    }
    // An infinity within the bounds keeps code -10 or -20 and leaves `result` untouched, so the
    // caller must act on the code.
    if (code == entry::Ok || code == entry::PlusInfinitySilent || code == entry::MinusInfinitySilent)
        result = value;
    return code;
}

} // namespace frame
