#pragma once
// The texts of the spectral component dialogs, without widgets: the lines
// that choose the components stimulating a process, the aligned lines of
// their quantum yields, names shortened to fit the list, and reading a new
// quantum yield.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/ParameterFields.h"

namespace editor {

namespace ids {
constexpr uint32_t QuantumYield = 146, ChangeQuantumYield = 147;
} // namespace ids
void RegisterSpectralStrings();

// The most components a process lists.
constexpr int kMaxComponents = 100;
// Names longer than this are shortened for the yield list.
constexpr size_t kLongestYieldName = 33;

// "%2d: %s": a line of the component choice.
std::string ActiveComponentLine(int index, const std::string& name);
// A name of more than 33 characters: its first 30 and "...".
std::string ShortenComponentName(const std::string& name);

// The yield lines: "%3d: %s:  ", blanks up to the longest name, then the
// yield in "%-22.15g", so that the yields start in one column.
struct YieldLines {
    std::vector<std::string> lines;
    std::vector<int> blanks; // inserted after each name
};
YieldLines MakeYieldLines(const std::vector<std::string>& names, const std::vector<double>& yields);
std::string YieldLine(int index, const std::string& name, int blanks, double yield);

// The value a yield's edit starts with: "%22.15g" without its leading blanks.
std::string YieldValueText(double yield);
// Results of ReadNewYield.
namespace yieldentry {
constexpr int Refused = 0, Stored = 1, Unchanged = 2;
} // namespace yieldentry
// Reads a typed quantum yield (0 to 1e150) into `yield`; an unmodified edit
// or the same value leaves it. A refused entry is reported.
int ReadNewYield(void* owner, ParameterField& edit, double& yield);

} // namespace editor
