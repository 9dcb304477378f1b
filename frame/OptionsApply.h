#pragma once
// Apply of the options sheet: each page's step, in the order of the pages,
// writes the page's values into the project's settings, the program
// defaults and the targeted graphs, as the page's targets say; then the
// changed graphs are shown again.
#include "frame/OptionTargets.h"
#include "frame/OptionsValues.h"

class AppSettings;

namespace frame {

class OptionsWindows;

// The sheet's pages use the target protocol with these setups; `windows`
// tells how many graphs of each kind there are.
void AddOptionsPages(OptionTargets& targets, OptionsWindows& windows);

// Whether a new time or X multiplier suits every graph the page targets;
// the first graph that refuses is named in the message of its check
// (`owner` owns the boxes).
bool CheckMultiplierForGraphs(void* owner, OptionsWindows& windows, const OptionTargets& targets, bool time,
                              double value);

// Runs the steps and clears the modified marks of the sheet. The fonts of
// `values` take what Apply copied between them.
void ApplyOptions(void* owner, OptionsValues& values, OptionTargets& targets, AppSettings& settings,
                  OptionsWindows& windows);

} // namespace frame
