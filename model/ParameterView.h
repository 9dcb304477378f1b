#pragma once
// Read-only access to a run of parameter descriptors: the plain parameters of
// a record or one parameter set. A slot outside the run, a missing value or a
// value of another type reads as 0 (or empty), never as foreign memory.
#include <cstdint>
#include <span>

#include "interface/PluginInterface.h"

namespace drift {

class ParameterView {
public:
    ParameterView() = default;
    ParameterView(const PARMDESCRIPTOR* first, int count)
        : m_first(first)
        , m_count(first ? count : 0)
    {
    }

    int Size() const { return m_count; }
    int16_t Type(int slot) const;
    double Number(int slot) const;
    // The number truncated towards zero; 0 when it does not fit an int32.
    int32_t Integer(int slot) const;
    // The payload of a counted-bytes value (after its 4-byte length).
    std::span<const uint8_t> Bytes(int slot) const;

private:
    const PARMDESCRIPTOR* At(int slot) const;

    const PARMDESCRIPTOR* m_first = nullptr;
    int m_count = 0;
};

// Truncates towards zero; 0 for a value outside the int32 range or NaN.
int32_t ToInt32(double value);

} // namespace drift
