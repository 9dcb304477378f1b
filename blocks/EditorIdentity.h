#pragma once
// What DriftOptions tells about itself without being run: string 1, the name
// of the model it edits, and strings 2 to 5, its version, as lines of a
// language table ("1<TAB>name", ...). The program carries them in an ELF
// section of this name, which Curvidor reads from the file.
#include <array>
#include <cstddef>

#include "interface/ModelIdentity.h"

namespace editor {

inline constexpr const char* kIdentitySection = ".editor_identity";
// The program's file name, beside Curvidor where both are built.
inline constexpr const char* kProgramFileName = "DriftOptions";
inline constexpr size_t kIdentityCapacity = 256;

// The section's text, zero-padded to the capacity.
constexpr std::array<char, kIdentityCapacity> IdentityText()
{
    std::array<char, kIdentityCapacity> text{};
    size_t length = 0;
    auto put = [&](const char* part) {
        while (*part && length + 1 < text.size())
            text[length++] = *part++;
    };
    auto putNumber = [&](long number) {
        char digits[24] = {};
        int count = 0;
        const bool negative = number < 0;
        unsigned long magnitude = negative ? 0ul - static_cast<unsigned long>(number) : number;
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude > 0);
        if (negative)
            put("-");
        while (count > 0) {
            const char digit[2] = {digits[--count], 0};
            put(digit);
        }
    };
    put("1\t");
    put(drift::kModelName);
    put("\n");
    for (int i = 0; i < 4; ++i) {
        putNumber(2 + i);
        put("\t");
        putNumber(drift::kModelVersion[i]);
        put("\n");
    }
    return text;
}

} // namespace editor
