#pragma once
// The operations every page uses on its parameter fields, apart from the
// widgets: reading and checking a typed number, taking it into the records
// with the modified flag and the change code, showing a value, and switching
// the function model of a parameter. A page's edit is reached through
// ParameterField, so the rules run in tests without a display.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace editor {

class SheetRecords;

// An edit field of a page.
class ParameterField {
public:
    virtual ~ParameterField() = default;
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
    // Set while the text differs from what the field last showed, or when
    // the value behind it still waits to be sent.
    virtual bool IsModified() const = 0;
    virtual void SetModified(bool modified) = 0;
    // Selects the whole text and gives the field the focus (after the
    // message about the entry has closed).
    virtual void SelectAllAndFocus() = 0;
};

struct NumberBounds {
    bool lowerStrict = false;
    double lower = 0.0;
    std::string lowerText = "0";
    bool upperStrict = false;
    double upper = 1e150;
    std::string upperText = "1e150";
};

// What ValidateNumberField reports.
struct FieldReports {
    bool syntax = true;
    bool range = true;
    bool alternateWording = false;
    bool refocus = true;
};

// Results of ValidateNumberField.
namespace validation {
constexpr int Ok = 0;
constexpr int FormatSilent = 1, FormatShown = 2;
constexpr int RangeSilent = -1, RangeShown = -2;
} // namespace validation

// Reads the first line of `text` as a decimal number: a comma counts as a
// point, blanks and tabs may stand before and after it, a line of blanks is
// 0. No "inf", "nan" or hexadecimal numbers. False when the line is empty or
// holds anything else.
bool ParseFieldNumber(const std::string& text, double& value);

// Checks the number in `edit` against the bounds. A refused entry is shown
// (with the page as `owner`) when reported; a silent range violation puts the
// violated bound into `value` and the field. On Ok the number is in `value`.
int ValidateNumberField(void* owner, ParameterField& edit, double& value, const std::string& name,
                        const NumberBounds& bounds, const FieldReports& reports = {});

// The page a field operation works for.
struct FieldPage {
    SheetRecords& sheet;
    void* owner = nullptr;                   // owner of the message boxes
    std::function<void(bool)> setModified{}; // the page's SetModified, or none
};

// Takes an edited number into parameter `parm` of `record`: nothing when the
// field is unchanged; a refused entry sets the sheet's invalid-input flag;
// an integer parameter takes the number truncated toward zero and the field
// shows it. With `store` the value is written, flagged and marked as a value
// change. Returns 1 when the entry is new and valid, else 0. Messages name
// the parameter unless `name` is given.
int ReadParameterField(FieldPage& page, int record, int parm, ParameterField& edit, const NumberBounds& bounds,
                       bool store = true, const std::string* name = nullptr, const FieldReports& reports = {});

// The value of a parameter as a field shows it: "%g" for a number, "%d" otherwise.
std::string ParameterValueText(const SheetRecords& sheet, int record, int parm);
// A field label: "%s (%s)" of the parameter's description and name.
std::string ParameterLabel(const SheetRecords& sheet, int record, int parm);

// A parameter shown on a page is in use: an inactive one becomes active,
// flagged and marked as a value change.
void ActivateShownParameter(SheetRecords& sheet, int record, int parm);

// The function model of parameter `parm` (an integer) becomes `model`. The
// parameters of all models follow it, counts[k] of them for model k, `n` in
// all; the chosen model's become active and all others of the n inactive,
// each flip flagged and marked. Returns false, changing nothing, when the
// model is the stored one and `force` is off.
bool ApplyFunctionModel(SheetRecords& sheet, int record, int parm, int model, std::span<const int16_t> counts, int n,
                        bool force = false);

// Stores a typed name or template into text parameter `parm` (its first
// line, as much as a text value holds) and flags it. False when unchanged.
bool StoreParameterText(SheetRecords& sheet, int record, int parm, const std::string& text);

} // namespace editor
