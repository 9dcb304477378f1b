#pragma once
// The list of the precision dialog ("Precision of f(x,t) functions values"):
// one entry per stored quantity (a record's node coordinates, an f(x,t)
// function) with its precision, "8 B" for double and "4 B" for single, and
// the toggling of entries. The widgets are frame/ui/PrecisionDialog.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace frame {

// A name as an entry shows it: names longer than 51 characters are cut to
// 48 characters and "...".
std::string PrecisionEntryName(std::string_view name);

class PrecisionChoice {
public:
    // Two entries that always carry the same precision: the node coordinates
    // of record 0 and of record 1 when record 0 uses record 1's grid.
    using CoupledEntries = std::pair<int, int>;

    // Works on `flags` in place (nonzero: double precision), one per name.
    PrecisionChoice(std::vector<std::string> names, std::vector<int32_t>& flags,
                    std::optional<CoupledEntries> coupled = std::nullopt);

    int count() const { return static_cast<int>(m_names.size()); }
    // "%s:  " with the name, blanks up to the longest name, "8 B" or "4 B".
    std::string Line(int entry) const;
    // Inverts the entry's precision and gives its coupled entry the same;
    // returns the entries whose lines changed.
    std::vector<int> Toggle(int entry);

private:
    std::vector<std::string> m_names;
    std::vector<int32_t>& m_flags;
    std::vector<size_t> m_fillers;
    std::optional<CoupledEntries> m_coupled;
};

// Of the font families a display offers, the one the precision list is
// shown in: "Courier New", else "Lucida Console" (case ignored), as the
// display names it; nothing when it has neither.
std::optional<std::string> PrecisionListFontFamily(const std::vector<std::string>& families);

} // namespace frame
