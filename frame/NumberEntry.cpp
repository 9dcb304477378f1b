#include "frame/NumberEntry.h"

#include "frame/FrameStrings.h"
#include "frame/MessageBoxes.h"
#include "platform/MessageBox.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>

namespace frame {

namespace {

constexpr size_t kMaxEntryLength = 1000;

// Reads the decimal number at the start of `text`; returns the characters used.
size_t readDecimal(std::string_view text, double& value)
{
    size_t length = platform::decimalNumberLength(text);
    value = 0;
    if (length == 0)
        return 0;
    platform::parseDouble(text.substr(0, length), value);
    return length;
}

bool onlyBlanksAndTabs(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string entryText(const NumberEditField* edit, const std::string* textBuffer)
{
    std::string text = edit ? edit->firstLine() : (textBuffer ? *textBuffer : std::string());
    if (text.size() > kMaxEntryLength)
        text.resize(kMaxEntryLength);
    std::replace(text.begin(), text.end(), ',', '.');
    return text;
}

// Texts come from the language library the caller passes, else from the
// program's own table.
std::string entryString(const platform::StringTable* hResources, uint32_t id)
{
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
    const std::string& text;
};

// The message id of the bound that `value` violates, or 0.
uint32_t violatedBound(double value, const Bound& lower, const Bound& upper, const Bound*& violated)
{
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

double NanValue()
{
    return std::bit_cast<double>(uint64_t{0xFFF8000000000000ull});
}

double ParseInfNanSuffix(double number, const std::string& text, size_t& position, int* kind)
{
    if (kind)
        *kind = suffix::None;
    if (position >= text.size() || text[position] != '#')
        return number;
    std::string_view after = std::string_view(text).substr(position + 1);
    int found = suffix::None;
    size_t keywordLength = 0;
    if (after.size() >= 3 && equalsIgnoringCase(after.substr(0, 3), "INF")) {
        found = suffix::Infinity;
        keywordLength = 4;
    } else if (after.size() >= 3 && equalsIgnoringCase(after.substr(0, 3), "IND")) {
        found = suffix::Indefinite;
        keywordLength = 4;
    } else if (after.size() >= 4 && equalsIgnoringCase(after.substr(0, 4), "QNAN")) {
        found = suffix::QuietNan;
        keywordLength = 5;
    }
    if (found == suffix::None)
        return number;
    // Only trailing digits that read as zero may follow ("1.#INF00").
    std::string_view rest = std::string_view(text).substr(position + keywordLength);
    if (!rest.empty()) {
        double tail = 0;
        if (readDecimal(rest, tail) != rest.size() || tail != 0)
            return number;
    }
    position = text.size();
    if (kind)
        *kind = found;
    if (found == suffix::Infinity)
        return std::signbit(number) ? -std::numeric_limits<double>::infinity()
                                    : std::numeric_limits<double>::infinity();
    return NanValue();
}

int ReadNumberFromEdit(void* owner, NumberEditField* edit, double& result, const std::string& name, int strictLower,
                       double lower, const std::string& lowerText, int strictUpper, double upper,
                       const std::string& upperText, const platform::StringTable* hResources, int reportFormatErrors,
                       int reportRangeErrors, int alternativeWording, int restoreFocus, std::string* textBuffer)
{
    RegisterFrameStrings();
    const std::string text = entryText(edit, textBuffer);
    double value = 0;
    size_t position = readDecimal(text, value);
    int code = entry::Ok;
    if (position < text.size() && text[position] == '#') {
        const size_t hashAt = position;
        int kind = suffix::None;
        double special = ParseInfNanSuffix(value, text, position, &kind);
        if (kind == suffix::Infinity)
            value = special;
        else
            position = hashAt; // a not-a-number text is a format error here
    }

    std::string message;
    bool boxShown = false;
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
        if (value > std::numeric_limits<double>::max())
            code = entry::PlusInfinity;
        else if (value < -std::numeric_limits<double>::max())
            code = entry::MinusInfinity;
        const Bound lowerBound{strictLower, lower, lowerText};
        const Bound upperBound{strictUpper, upper, upperText};
        const Bound* violated = nullptr;
        if (uint32_t id = violatedBound(value, lowerBound, upperBound, violated)) {
            if (hResources && alternativeWording)
                ++id;
            std::string quantity = name.empty() ? entryString(hResources, ids::DefaultQuantityName) : name;
            message = platform::formatText(entryString(hResources, id), {quantity, violated->text});
            if (textBuffer)
                *textBuffer = message;
            if (reportRangeErrors) {
                code -= 2;
                showEntryMessage(hResources, owner, message, platform::mb::IconInformation);
                boxShown = true;
            } else {
                code -= 1;
                if (code == entry::RangeErrorSilent) {
                    result = violated->value;
                    if (edit)
                        edit->setText(violated->text);
                    return code;
                }
            }
        }
    }

    if (boxShown) {
        if (restoreFocus && edit)
            edit->selectAllAndFocus();
        return code;
    }
    if (code == entry::Ok || code == entry::PlusInfinitySilent || code == entry::MinusInfinitySilent)
        result = value;
    return code;
}

} // namespace frame
