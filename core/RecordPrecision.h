#pragma once
#include <cstdint>
#include <vector>

// The precision the stored f(x,t) data of one model record are kept in:
// nonzero keeps its node coordinates, or one of its f(x,t) functions, in
// double precision, zero in single precision. The store keeps one per record
// and project files write them (M7).
struct RecordPrecision {
    int32_t nodes = 0;
    std::vector<int32_t> functions; // one per f(x,t) function of the record

    bool operator==(const RecordPrecision&) const = default;
};
