#pragma once
// The in-memory records of formulas, subroutines and parameters that the
// compiler reads and writes. Their byte images in project files are read and
// written field by field by the project file code, never from these structs.

#include <array>
#include <cstdint>
#include <string>

namespace formula {

inline constexpr int kMaxLocalParameters = 20;
inline constexpr int kMaxMessageLength = 1000;
// The longest name and expression of a parameter.
inline constexpr size_t kMaxParameterNameLength = 50;
inline constexpr size_t kMaxExpressionLength = 100;

// PARMDATA: one global or local parameter.
struct PARMDATA {
    std::string name;
    double value = 0.0;
    std::string expression; // from which the value may be calculated; blank: none
};

// EQDATA: one formula of a graph or one subroutine.
struct EQDATA {
    std::string name;
    // > 0: that many points evenly spaced over the X axis range; else the
    // argument values come from elsewhere, the negated value keeping the count.
    std::int32_t ownPointCount = 0;
    // >= 0: an independent set of that many values; < 0: an X dataset, the
    // negated value keeping the count (-1 when it was 0).
    std::int32_t xDatasetLink = -1;
    // The X dataset: >= 0 a system set (the model times, or record k's
    // nodes), ~j the graph's user X dataset j.
    std::int32_t modelLink = -1;
    std::int32_t ownValues = 0; // nonzero: the argument values are the formula's own
    std::int16_t errorFlag = 0; // 1 after a failed compilation
    std::uint8_t storedValues = 0;
    std::uint8_t status = 0; // 2 after a failed compilation
    std::int16_t updateWord = 0;
    std::string message; // compile error, warning or empty (<= 1000 characters)
    std::int32_t localCount = 0;
    std::array<PARMDATA, kMaxLocalParameters> locals{};

    // A formula of a time graph has its own t grid when any of these is set.
    bool hasOwnArgumentGrid() const { return ownPointCount > 0 || xDatasetLink >= 0 || ownValues != 0; }
    // Where the argument values come from: the three words above that name
    // the own grid, the independent set or the X dataset.
    bool sameArgumentSource(const EQDATA& other) const
    {
        return ownPointCount == other.ownPointCount && xDatasetLink == other.xDatasetLink &&
            modelLink == other.modelLink;
    }
    void takeArgumentSource(const EQDATA& from)
    {
        ownPointCount = from.ownPointCount;
        xDatasetLink = from.xDatasetLink;
        modelLink = from.modelLink;
    }
};

} // namespace formula
