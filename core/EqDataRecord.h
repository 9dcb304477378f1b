#pragma once
// The stored form of a formula's or subroutine's EQDATA (5440 bytes), as
// project files and the clipboard carry it, and its conversion to and from
// the formula language's record.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/FixedText.h"
#include "formula/EqData.h"

struct EqDataRecord {
    static constexpr size_t kImageSize = 5440;

    // One local parameter: its name, its current value and bytes kept as they are.
    struct Parameter {
        FixedText<56> name = {};
        double value = 0.0;
        std::array<uint8_t, 104> carried = {}; // the expression, NUL-terminated

        std::string expression() const;
        // Writes `text` (cut to 100 characters) and zeroes the rest.
        void setExpression(std::string_view text);

        bool operator==(const Parameter&) const = default;

        template <typename Fields, typename Self> static void VisitFields(Fields& f, Self& r)
        {
            f(r.name);
            f(r.value);
            f(r.carried);
        }
    };

    FixedText<1004> name = {};
    int32_t ownPointCount = 0;
    int32_t xDatasetLink = -1;
    int32_t modelLink = -1;
    int32_t ownValues = 0;
    int32_t secondLink = -1;
    int16_t errorFlag = 0;                    // 1 after a failed compilation
    std::array<uint8_t, 1> storedValues = {}; // keep the computed values in the project file
    std::array<uint8_t, 1> status = {};       // 2 after a failed compilation
    int16_t liveWord = 0;
    int16_t updateWord = 0;
    FixedText<1004> message = {};
    int32_t localCount = 0;
    Parameter locals[formula::kMaxLocalParameters];
    int32_t words[8] = {};
    int32_t storedValuesPosition[2] = {}; // where a project file being read keeps the values

    bool operator==(const EqDataRecord&) const = default;

    // The computed values go into the project file: asked for, and compiled
    // without error.
    bool KeepsValues() const { return storedValues[0] != 0 && errorFlag == 0; }

    template <typename Fields, typename Self> static void VisitFields(Fields& f, Self& r)
    {
        f(r.name);
        f(r.ownPointCount);
        f(r.xDatasetLink);
        f(r.modelLink);
        f(r.ownValues);
        f(r.secondLink);
        f(r.errorFlag);
        f(r.storedValues);
        f(r.status);
        f(r.liveWord);
        f(r.updateWord);
        f(r.message);
        f(r.localCount);
        f(r.locals);
        f(r.words);
        f(r.storedValuesPosition);
    }
};

// The formula language's record of a stored one; a local parameter count
// outside 0..20 is cut into that range.
formula::EQDATA EqDataFromRecord(const EqDataRecord& record);
// The stored form of a formula language record, texts cut to their fields.
EqDataRecord RecordFromEqData(const formula::EQDATA& eq);
