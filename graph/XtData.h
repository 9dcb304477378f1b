#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {
class RecordReader;
class RecordWriter;
} // namespace platform

// XTDATA: a model curve at a fixed value of the other variable: in a graph of
// time functions a coordinate function at a fixed x, in a coordinate graph a
// model function at a fixed time. Project files keep it as a 1032-byte image.
struct XTDATA {
    static constexpr size_t kNameBytes = 1004;

    std::string name;          // at most kNameBytes - 1 bytes
    int32_t function = 0;      // function number within the graph's family
    int32_t layer = 0;         // model layer of the function, 0..10
    int32_t layerFunction = 0; // number of the function within its layer's outputs
    double fixedValue = 0.0;   // x of f(x=const,t), t of f(x,t=const)
    int32_t deletedMark = 0;   // marks of the fixed-x selection dialog
    int32_t changedMark = 0;

    bool operator==(const XTDATA&) const = default;
};

inline constexpr size_t kXtDataBytes = 1032;

// Reads a 1032-byte image (the name ends at its first NUL).
void ReadXtData(platform::RecordReader& reader, XTDATA& curve);
// Writes the image; the name is cut to 1003 bytes and padded with zeros.
void WriteXtData(platform::RecordWriter& writer, const XTDATA& curve);
