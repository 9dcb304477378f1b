#pragma once
// FUNCARGINFO: the formal parameters of one subroutine.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace formula {

// Formal parameter signature bytes.
inline constexpr std::uint8_t kFormalValue = 0;
inline constexpr std::uint8_t kFormalReference = 1;  // declared with loc
inline constexpr std::uint8_t kFormalFirstArray = 2; // 2-21: array of (byte - 1) dimensions
inline constexpr std::uint8_t kFormalLastArray = 21;
inline constexpr std::uint8_t kFormalFirstFunction = 22; // 22 + s: function of call signature s

struct FUNCARGINFO {
    std::int32_t count = 0; // may be stored negative; its absolute value counts
    std::array<std::uint8_t, 20> signatures{};
    std::string description;
    std::string formalList; // as typed: "a, loc(b), c[,], f()"

    int formalCount() const { return std::min(std::abs(count), 20); }
};

} // namespace formula
