#pragma once
// The eight element types of formula arrays and the conversions between an
// element and a double. An element is always read and written through its own
// type; integer conversions truncate toward zero and never hit undefined
// behaviour: a value outside the range of the conversion (or NaN) becomes the
// "integer indefinite" value (the lowest value of the conversion's width)
// before its low bits are kept.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace formula {

enum ElementType : int32_t {
    ElementDouble = 0,
    ElementFloat = 1,
    ElementInt32 = 2,
    ElementUInt32 = 3,
    ElementInt16 = 4,
    ElementUInt16 = 5,
    ElementInt8 = 6,
    ElementUInt8 = 7,
};

inline constexpr int kElementTypeCount = 8;

constexpr bool IsValidElementType(int32_t type)
{
    return type >= 0 && type < kElementTypeCount;
}

// Bytes of one element: 8, 4, 4, 4, 2, 2, 1, 1 for the codes 0 to 7, 0 for
// any other code.
constexpr size_t GetElementSize(int32_t type)
{
    constexpr size_t sizes[kElementTypeCount] = {8, 4, 4, 4, 2, 2, 1, 1};
    return IsValidElementType(type) ? sizes[type] : 0;
}

// Truncation toward zero to 32 bits; NaN and values outside the range give
// -2^31.
constexpr int32_t TruncateToInt32(double value)
{
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// Truncation toward zero to 64 bits; NaN and values outside the range give
// -2^63.
constexpr int64_t TruncateToInt64(double value)
{
    if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0))
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

// Rounding to the nearest float; values beyond the float range become the
// infinity of their sign as IEEE rounding gives them (spelled out, since the
// language leaves such a conversion undefined).
constexpr float RoundToFloat(double value)
{
    constexpr double overflow = 3.4028235677973366e38; // FLT_MAX + half an ulp
    if (value >= overflow)
        return std::numeric_limits<float>::infinity();
    if (value <= -overflow)
        return -std::numeric_limits<float>::infinity();
    if (value > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::max();
    if (value < -std::numeric_limits<float>::max())
        return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

namespace detail {
template <typename T> T loadElement(const void* address)
{
    T value;
    std::memcpy(&value, address, sizeof value);
    return value;
}
template <typename T> void storeElement(void* address, T value)
{
    std::memcpy(address, &value, sizeof value);
}
} // namespace detail

// The address of element `index` of a block of elements of `type`; null for an
// unknown type.
inline void* ElementAddress(void* base, int32_t type, int64_t index)
{
    const size_t size = GetElementSize(type);
    if (size == 0 || base == nullptr)
        return nullptr;
    return static_cast<unsigned char*>(base) + index * static_cast<int64_t>(size);
}

// Reads the element at `address` as its type and widens it to double. An
// unknown type reads as NaN.
inline double GetTypedValue(const void* address, int32_t type)
{
    switch (type) {
    case ElementDouble: return detail::loadElement<double>(address);
    case ElementFloat: return detail::loadElement<float>(address);
    case ElementInt32: return detail::loadElement<int32_t>(address);
    case ElementUInt32: return detail::loadElement<uint32_t>(address);
    case ElementInt16: return detail::loadElement<int16_t>(address);
    case ElementUInt16: return detail::loadElement<uint16_t>(address);
    case ElementInt8: return detail::loadElement<int8_t>(address);
    case ElementUInt8: return detail::loadElement<uint8_t>(address);
    default: return std::numeric_limits<double>::quiet_NaN();
    }
}

// Stores `value` as an element of `type`: doubles as they are, floats
// rounded to nearest, the unsigned 32-bit type from the 64-bit truncation and
// every other integer type from the 32-bit truncation, keeping the low bits.
// An unknown type stores nothing.
inline void SetTypedValue(double value, void* address, int32_t type)
{
    switch (type) {
    case ElementDouble: detail::storeElement(address, value); return;
    case ElementFloat: detail::storeElement(address, RoundToFloat(value)); return;
    case ElementInt32: detail::storeElement(address, TruncateToInt32(value)); return;
    case ElementUInt32:
        detail::storeElement(address, static_cast<uint32_t>(static_cast<uint64_t>(TruncateToInt64(value))));
        return;
    case ElementInt16: detail::storeElement(address, static_cast<int16_t>(TruncateToInt32(value))); return;
    case ElementUInt16: detail::storeElement(address, static_cast<uint16_t>(TruncateToInt32(value))); return;
    case ElementInt8: detail::storeElement(address, static_cast<int8_t>(TruncateToInt32(value))); return;
    case ElementUInt8: detail::storeElement(address, static_cast<uint8_t>(TruncateToInt32(value))); return;
    default: return;
    }
}

// The evaluator's name for storing into a remembered array element.
inline void StoreTypedElement(void* address, int32_t type, double value)
{
    SetTypedValue(value, address, type);
}

} // namespace formula
