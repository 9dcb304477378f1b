#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// Names that became reserved in later program versions. The project reader
// uses them to find user names in older projects that now collide with a
// built-in name.
enum class ReservedNameKind : int32_t {
    SystemVariable = 0, // index: system variable slot
    BuiltInArray = 1,   // index: built-in array counted from 0
    BuiltInOpcode = 2,  // index: opcode
};

struct ReservedName {
    ReservedNameKind kind;
    int32_t index;
};

// The names from `firstEntry` on exist since version versionA.versionB and the
// build date (0: any build of that version).
struct ReservedSinceStep {
    int32_t firstEntry;
    int32_t versionA;
    int32_t versionB;
    int32_t buildDate;
};

struct ReservedSinceTables {
    std::array<ReservedName, 11> names;
    std::array<ReservedSinceStep, 4> steps;
};

const ReservedSinceTables& ReservedSince();

// The name an entry stands for ("curForm", "XF", "select", ...).
std::string_view ReservedNameText(const ReservedName& entry);
