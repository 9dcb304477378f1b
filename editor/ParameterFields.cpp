/*
 * Reads, checks and stores what is typed into the sheet's fields, and prepares values and labels
 * for display. A typed number passes from ParseFieldNumber through ValidateNumberField, which
 * reports a refused entry or replaces it with a bound, to ReadParameterField, which writes it only
 * when it differs from the stored value. Other functions switch parameters in and out of use by
 * the sign of their type. Those that take a record and a parameter index check both first and do
 * nothing when either is out of range.
 */
#include "editor/ParameterFields.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "editor/ChangeMarks.h"
#include "editor/EditorMessages.h"
#include "editor/SheetRecords.h"
#include "platform/MessageBox.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

namespace editor {

namespace {

// The messages of refused entries. Their English texts stay with the field
// rules; a language table of the editor may give others.
constexpr uint32_t kIncorrectFormat = 2003, kMustBeGreater = 2004, kCanNotBeLess = 2006, kMustBeLess = 2008,
                   kCanNotBeGreater = 2010;

// A language table's text wins over the built-in one. Each range message has a second wording at
// its id plus one; the built-in texts are the same for both, and the default case serves
// kCanNotBeGreater and its neighbour.
std::string FieldMessage(uint32_t id)
{
    if (auto language = platform::languageStrings())
        if (const std::string* text = language->find(id))
            return *text;
    switch (id) {
    case kIncorrectFormat: return "%s: Incorrect number format.";
    case kMustBeGreater:
    case kMustBeGreater + 1: return "%s must be greater than %s.";
    case kCanNotBeLess:
    case kCanNotBeLess + 1: return "%s can not be less than %s.";
    case kMustBeLess:
    case kMustBeLess + 1: return "%s must be less than %s.";
    default: return "%s can not be greater than %s.";
    }
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

void Report(void* owner, const std::string& text, unsigned icon)
{
    ShowEditorMessage(text, platform::mb::Ok | icon, {}, owner);
}

} // namespace

// On failure `value` keeps what it held, which ReadParameterField relies on. Only the first line
// of the text counts.
bool ParseFieldNumber(const std::string& text, double& value)
{
    std::string line = text.substr(0, text.find_first_of("\r\n"));
    if (line.empty())
        return false;
    // A comma is a decimal sign, not a thousands separator: "1,5" reads as 1.5 and "1,000" as 1.
    std::replace(line.begin(), line.end(), ',', '.');
    size_t at = 0;
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    // Blanks alone count as zero, whereas an empty line was refused above.
    if (at == line.size()) {
        value = 0.0;
        return true;
    }
    double number = 0.0;
    const size_t length = platform::parseDecimal(std::string_view(line).substr(at), number);
    if (length == 0)
        return false;
    // Only blanks may follow the number, so "3 " passes and "3x" is refused.
    for (size_t rest = at + length; rest < line.size(); ++rest)
        if (!IsBlank(line[rest]))
            return false;
    value = number;
    return true;
}

// `value` changes only when the number is accepted or silently replaced by a bound; after a format
// error or a reported range error it is untouched.
int ValidateNumberField(void* owner, ParameterField& edit, double& value, const std::string& name,
                        const NumberBounds& bounds, const FieldReports& reports)
{
    const bool alternate = reports.alternateWording && platform::languageStrings() != nullptr;
    double number = 0.0;
    if (!ParseFieldNumber(edit.Text(), number)) {
        if (!reports.syntax)
            return validation::FormatSilent;
        // The other wording exists for the range messages only.
        Report(owner, platform::formatText(FieldMessage(kIncorrectFormat), {name}), platform::mb::IconExclamation);
        if (reports.refocus)
            edit.SelectAllAndFocus();
        return validation::FormatShown;
    }

    uint32_t violated = 0;
    // A strict bound refuses the bound itself: with a lower bound of 0, an entry of 0 fails if
    // strict and passes if not.
    const bool belowLower = bounds.lowerStrict ? !(number > bounds.lower) : number < bounds.lower;
    const bool aboveUpper = bounds.upperStrict ? !(number < bounds.upper) : number > bounds.upper;
    if (belowLower)
        violated = bounds.lowerStrict ? kMustBeGreater : kCanNotBeLess;
    else if (aboveUpper)
        violated = bounds.upperStrict ? kMustBeLess : kCanNotBeGreater;
    if (violated == 0) {
        value = number;
        return validation::Ok;
    }
    const std::string& boundText = belowLower ? bounds.lowerText : bounds.upperText;
    // Without a report the crossed bound takes the entry's place: -5 against a lower bound of 0
    // gives 0, and the field shows that bound's text.
    if (!reports.range) {
        value = belowLower ? bounds.lower : bounds.upper;
        edit.SetText(boundText);
        return validation::RangeSilent;
    }
    Report(owner, platform::formatText(FieldMessage(violated + (alternate ? 1 : 0)), {name, boundText}),
           platform::mb::IconInformation);
    if (reports.refocus)
        edit.SelectAllAndFocus();
    return validation::RangeShown;
}

// Returns 1 when the entry differs from the stored value, and 0 when it is unmodified, refused or
// equal. A refused entry keeps its modified flag, so the next call checks it again.
int ReadParameterField(FieldPage& page, int record, int parm, ParameterField& edit, const NumberBounds& bounds,
                       bool store, const std::string* name, const FieldReports& reports)
{
    if (!edit.IsModified())
        return 0;
    SheetRecords& sheet = page.sheet;
    if (record < 0 || record >= sheet.RecordCount() || parm < 0 ||
        static_cast<size_t>(parm) >= sheet.m_records[record].params.size())
        return 0;
    const Parameter& parameter = sheet.m_records[record].params[parm];
    const bool integer = parameter.ValueKind() == PARM_INT;
    const double old = integer ? parameter.integer : parameter.number;
    // Starting from the stored value makes an unreported format error, which leaves `value` alone,
    // end as no change.
    double value = old;
    FieldReports checked = reports;
    checked.refocus = true;
    const int result = ValidateNumberField(page.owner, edit, value, name ? *name : parameter.name, bounds, checked);
    const bool refused = result == validation::FormatShown || result == validation::RangeShown;
    sheet.m_inputInvalid = refused ? 1 : 0;
    if (refused)
        return 0;

    int32_t whole = 0;
    if (integer) {
        // Truncated toward zero and kept within what an integer holds.
        const double truncated = std::trunc(value);
        // The limits are tested before the cast, because converting a double outside the integer
        // range is undefined. 3e9 becomes 2147483647, and -2.7 was already cut to -2.
        whole = truncated >= 2147483647.0 ? std::numeric_limits<int32_t>::max()
            : truncated <= -2147483648.0  ? std::numeric_limits<int32_t>::min()
                                          : static_cast<int32_t>(truncated);
        edit.SetText(platform::formatText("%d", {whole}));
        value = whole;
    }
    // Compared after truncation: 3.7 typed over a stored integer 3 is no change.
    if (value == old) {
        edit.SetModified(false);
        return 0;
    }
    // The caller only asks whether there is a change; the record, the change code and the modified
    // flag stay as they are.
    if (!store)
        return 1;
    if (integer)
        sheet.SetInteger(record, parm, whole);
    else
        sheet.SetNumber(record, parm, value);
    sheet.m_changeCode = MarkValueChange(sheet.m_changeCode);
    if (page.setModified)
        page.setModified(true);
    edit.SetModified(false);
    return 1;
}

std::string ParameterValueText(const SheetRecords& sheet, int record, int parm)
{
    if (record < 0 || record >= sheet.RecordCount() || parm < 0 ||
        static_cast<size_t>(parm) >= sheet.m_records[record].params.size())
        return {};
    const Parameter& parameter = sheet.m_records[record].params[parm];
    // %g keeps six significant digits, so the text may be rounder than the stored number:
    // 3.14159265 shows as 3.14159.
    if (parameter.ValueKind() == PARM_DOUBLE)
        return platform::formatText("%g", {parameter.number});
    return platform::formatText("%d", {sheet.IntegerAt(record, parm)});
}

std::string ParameterLabel(const SheetRecords& sheet, int record, int parm)
{
    if (record < 0 || record >= sheet.RecordCount() || parm < 0 ||
        static_cast<size_t>(parm) >= sheet.m_records[record].params.size())
        return {};
    const Parameter& parameter = sheet.m_records[record].params[parm];
    return parameter.description + " (" + parameter.name + ")";
}

// A negative type marks a parameter as out of use; flipping the sign brings it back with its kind
// and value intact.
void ActivateShownParameter(SheetRecords& sheet, int record, int parm)
{
    if (record < 0 || record >= sheet.RecordCount() || parm < 0 ||
        static_cast<size_t>(parm) >= sheet.m_records[record].params.size())
        return;
    Parameter& parameter = sheet.m_records[record].params[parm];
    if (parameter.type >= 0)
        return;
    parameter.type = static_cast<int16_t>(-parameter.type);
    sheet.m_marks[record].parmModified[parm] = 1;
    sheet.m_changeCode = MarkValueChange(sheet.m_changeCode);
}

// The models' parameters follow the selector `parm` in model order, counts[k] of them for model k.
// The chosen model's run is made active and the rest of the `n` parameters inactive. Returns false
// for an invalid index, or when the model is already stored and `force` is not set; otherwise
// true, even if no parameter flips.
bool ApplyFunctionModel(SheetRecords& sheet, int record, int parm, int model, std::span<const int16_t> counts, int n,
                        bool force)
{
    if (record < 0 || record >= sheet.RecordCount() || model < 0 || static_cast<size_t>(model) >= counts.size())
        return false;
    std::vector<Parameter>& params = sheet.m_records[record].params;
    if (parm < 0 || static_cast<size_t>(parm) >= params.size())
        return false;
    if (sheet.IntegerAt(record, parm) != model) {
        sheet.SetInteger(record, parm, model);
        sheet.m_changeCode = MarkValueChange(sheet.m_changeCode);
    } else if (!force) {
        return false;
    }
    // With counts {1, 2, 0, 1}, parm 10 and model 1, the run starts at 12 and ends before 14: 12
    // and 13 become active, 11 and those from 14 on inactive. Model 2 has an empty run, so all of
    // them go out of use.
    int chosenStart = parm + 1;
    for (int k = 0; k < model; ++k)
        chosenStart += counts[k];
    const int chosenEnd = chosenStart + counts[model];
    const int last = std::min<int>(parm + n, static_cast<int>(params.size()) - 1);
    for (int i = parm + 1; i <= last; ++i) {
        const bool chosen = i >= chosenStart && i < chosenEnd;
        // A type of 0 has no sign to flip.
        if (params[i].IsActive() == chosen || params[i].type == 0)
            continue;
        params[i].type = static_cast<int16_t>(-params[i].type);
        sheet.m_marks[record].parmModified[i] = 1;
        sheet.m_changeCode = MarkValueChange(sheet.m_changeCode);
    }
    return true;
}

bool StoreParameterText(SheetRecords& sheet, int record, int parm, const std::string& text)
{
    if (record < 0 || record >= sheet.RecordCount() || parm < 0 ||
        static_cast<size_t>(parm) >= sheet.m_records[record].params.size())
        return false;
    Parameter& parameter = sheet.m_records[record].params[parm];
    if (parameter.ValueKind() != PARM_TEXT)
        return false;
    std::string_view line = std::string_view(text).substr(0, text.find_first_of("\r\n"));
    // A text value holds kMaxTextBytes with its zero byte; a longer entry is
    // cut at a character boundary.
    size_t length = std::min(line.size(), kMaxTextBytes - 1);
    // UTF-8 continuation bytes have the form 10xxxxxx. If the first byte cut off is one, the cut
    // would split a character, so it moves back to that character's first byte and drops it whole.
    // Text that fits skips the loop.
    while (length > 0 && length < line.size() && (static_cast<unsigned char>(line[length]) & 0xC0) == 0x80)
        --length;
    parameter.text = std::string(line.substr(0, length));
    // Unlike the numeric edits, this sets only the parameter's mark and leaves the change code
    // alone.
    sheet.m_marks[record].parmModified[parm] = 1;
    return true;
}

} // namespace editor
