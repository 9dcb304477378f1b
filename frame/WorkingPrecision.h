#pragma once
// The precision choice of the time-limits dialog until it is applied: the
// flags of every record with f(x,t) functions as the user set them, the two
// options ("Primary functions", "All functions" in double precision) and
// whether they differ from what is stored.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ModelDataStore.h"
#include "frame/PrecisionList.h"

namespace frame {

// What changing the precision asks first, from the amount of data now, the
// bytes the change adds (negative: removes) and the available physical
// memory: the amount after it in MiB; refused at 4096 MiB or more; a question
// above 1700 MiB; a question when less than 10 MiB of physical memory would
// be left.
struct PrecisionChangeCheck {
    int64_t afterMiB = 0;
    bool refused = false;
    bool askNearTwoGiB = false;
    bool askLowMemory = false;
};
PrecisionChangeCheck CheckPrecisionChange(int64_t currentBytes, int64_t changeBytes, uint64_t availableBytes);

class WorkingPrecision {
public:
    // Takes the stored flags and options.
    void CopyFrom(const ModelDataStore& store);
    // The check states and whether anything differs from the store. The
    // options follow the check states, except without any f(x,t) function,
    // when they keep their stored values; under grid sharing record 0's node
    // flag follows record 1's.
    void RefreshChecks(const MODELRECORD& model, const ModelDataStore& store);

    // Sets or clears the flags of every record's primary functions and its
    // node flag; or every flag of every record with f(x,t) functions.
    void SetPrimary(const MODELRECORD& model, bool doublePrecision);
    void SetAll(bool doublePrecision);

    // The entries of the precision dialog: per record with f(x,t) functions
    // its node coordinates, then its functions; their flags in that order;
    // and the coordinate entries of records 0 and 1 when record 0 uses
    // record 1's grid and both have entries.
    std::vector<std::string> EntryNames(const MODELRECORD& model) const;
    std::vector<int32_t> EntryFlags() const;
    void TakeEntryFlags(const std::vector<int32_t>& flags);
    std::optional<PrecisionChoice::CoupledEntries> CoupledEntries(bool gridSharing) const;

    const ModelPrecision& flags() const { return m_flags; }
    bool primaryChecked() const { return m_primaryChecked; }
    bool allChecked() const { return m_allChecked; }
    bool primaryOption() const { return m_primaryOption; }
    bool allOption() const { return m_allOption; }
    bool changed() const { return m_changed; }

private:
    ModelPrecision m_flags;
    bool m_primaryChecked = false;
    bool m_allChecked = false;
    bool m_primaryOption = false;
    bool m_allOption = false;
    bool m_changed = false;
};

} // namespace frame
