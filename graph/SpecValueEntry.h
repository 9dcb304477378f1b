#pragma once
// The rules of the one-value dialog "CSpecValueDlg" without its widgets: the
// text its edit starts with and the reading of the value on OK. The dialog
// serves the current time of a graph and the additional times.
#include "frame/NumberEntry.h"

#include <string>
#include <string_view>

namespace graph {

// The value that stands for "no value yet": the most negative double.
double NoSpecValue();

// The edit's first text: `value` in `numberFormat` without leading blanks,
// or empty for NoSpecValue().
std::string SpecValueText(double value, std::string_view numberFormat);

// OK: reads the edit between -1e150 and 1e150 (bounds allowed), named by
// `caption`. A refusal is reported in a message box owned by `owner` and
// the edit gets the focus back; false then, and `value` stays.
bool ReadSpecValue(void* owner, frame::NumberEditField& edit, const std::string& caption, double& value);

} // namespace graph
