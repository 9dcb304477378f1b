#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "interface/PluginInterface.h"

namespace drift {

// Reading and changing parameter values in place. Values come from the host
// (possibly from an old project file), so a missing value or a type that does
// not match reads as nothing rather than as memory of another kind.
double NumberValue(const PARMDESCRIPTOR& parameter); // double or int32; else 0
bool HasNumberValue(const PARMDESCRIPTOR& parameter);
std::string TextValue(const PARMDESCRIPTOR& parameter); // text; else empty
// Writes into the existing value block of a double or int32 parameter.
void SetNumberValue(PARMDESCRIPTOR& parameter, double number);
// The "not used" mark: the same type with a negative code.
void MarkNotUsed(PARMDESCRIPTOR& parameter);

// Where the parameter sets of one record lie: its fixed parameters and, group
// by group, set after set, copies of the group's template (the definitions
// are record 0's own for record 0 and record 1's for every layer; the set
// counts are the record's own).
class SetLayout {
public:
    SetLayout(const LAYERRECORD& definitions, const LAYERRECORD& record);

    int GroupCount() const { return static_cast<int>(m_first.size()); }
    int SetCount(int group) const;
    int SetSize(int group) const;
    // Index of slot 0 of set `set` of `group`, or -1 when that set does not
    // lie wholly within the record's parameters.
    int FirstDescriptor(int group, int set) const;

private:
    const LAYERRECORD& m_definitions;
    const LAYERRECORD& m_record;
    std::vector<int64_t> m_first;
};

} // namespace drift
