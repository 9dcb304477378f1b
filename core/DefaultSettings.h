#pragma once
#include <cstdint>

#include "core/FixedText.h"
#include "core/SettingsRecords.h"

// The three copies of every setting that can become a default for new
// projects: the built-in value (never changed), the program default (replaced
// by the defaults file, changed by the options and axis sheets) and the
// project value (copied from the program default for every new project).
enum class SettingCopy { BuiltIn = 0, ProgramDefault = 1, Project = 2 };

// One copy of the settings that the defaults file keeps and that a new project
// takes from the program defaults, gathered from the members of AppSettings
// so that copies can be compared, copied and written as a whole.
struct DefaultSettings {
    double timeMultiplier = 0.0;
    int32_t curveIdOptions[3] = {}; // two curve identifier switches, import threshold
    AXISOPTIONS axis[2];            // by AxisGraphKind
    FixedText<200> axisTitles[2];   // time axis, coordinate axis
    GraphFontBlock fonts[2];        // by GraphFontKind
    CalcOptions calcOptions;
    FixedText<30> numberFormats[3];
    PRGVIEWDATA importOptions; // the defaults of new program windows
    int32_t infoFontSize = 0;
    int32_t infoPlacement = 0;

    bool operator==(const DefaultSettings&) const = default;
};
