#pragma once
#include "interface/PluginInterface.h"

namespace drift {

// A model version of stored parameter data: major.minor.build. Major -1:
// the host holds no stored data; rules on versions only apply to major 0.
struct StoredVersion {
    int major, minor, build;
    bool Below(int minorLimit, int buildLimit) const
    {
        return major == 0 && (minor < minorLimit || (minor == minorLimit && build < buildLimit));
    }
    bool Is(int minorWanted) const { return major == 0 && minor == minorWanted; }
    bool Is(int minorWanted, int buildWanted) const { return Is(minorWanted) && build == buildWanted; }
};

// Brings parameter data stored by an older model version up to this one and
// applies the marks that always hold (part of CONSTANTS, after the
// definitions are written).
void ConvertStoredParameters(MODELRECORD& model);

// Lists, per layer record, the f(x,t) numbers of the concentration functions
// (the first function of every carrier and every bulk-trap charge state);
// record 0's list is empty.
void RebuildConcentrationLists(MODELRECORD& model);

} // namespace drift
