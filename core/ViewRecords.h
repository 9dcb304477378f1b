#pragma once
// The stored view state of program windows and array windows, with the window
// placement they carry; the project file stores them whole and the
// application keeps the templates new windows start from.
#include <array>
#include <cstddef>
#include <cstdint>

// A window's placement as the files store it (44 bytes): the normal
// rectangle holds no placement when its left edge is not left of its right.
struct WINDOWPLACEMENT {
    static constexpr size_t kImageSize = 44;

    int32_t length = 0;
    int32_t flags = 0;
    int32_t showCommand = 0;
    int32_t minPosition[2] = {};
    int32_t maxPosition[2] = {};
    int32_t normalLeft = 0;
    int32_t normalTop = 0;
    int32_t normalRight = 0;
    int32_t normalBottom = 0;

    bool operator==(const WINDOWPLACEMENT&) const = default;

    template <typename Fields, typename Self> static void VisitFields(Fields& f, Self& r)
    {
        f(r.length);
        f(r.flags);
        f(r.showCommand);
        f(r.minPosition);
        f(r.maxPosition);
        f(r.normalLeft);
        f(r.normalTop);
        f(r.normalRight);
        f(r.normalBottom);
    }
};

// The view state of a program (code editor) window.
struct PRGVIEWDATA {
    static constexpr size_t kImageSize = 80;

    int32_t orderCounter = 0; // stacking order at project save (0 frontmost), -1 none
    int32_t subroutine = 0;   // -1 for a formula
    int32_t graph = 0;        // -1 for a subroutine
    int32_t formula = 0;      // -1 for a subroutine
    int32_t fontSize = 0;     // points
    int32_t statusBar = 0;    // the status bar is shown
    int32_t rememberPlacement = 0;
    int32_t reserved[2] = {};
    WINDOWPLACEMENT placement;

    bool operator==(const PRGVIEWDATA&) const = default;

    template <typename Fields, typename Self> static void VisitFields(Fields& f, Self& r)
    {
        f(r.orderCounter);
        f(r.subroutine);
        f(r.graph);
        f(r.formula);
        f(r.fontSize);
        f(r.statusBar);
        f(r.rememberPlacement);
        f(r.reserved);
        f(r.placement);
    }
};

// The code editor settings of `settings` (font size, status bar, remembered
// size and position) into `record`; its placement and the fields that name
// its program stay.
inline void TakeCodeEditorSettings(PRGVIEWDATA& record, const PRGVIEWDATA& settings)
{
    record.fontSize = settings.fontSize;
    record.statusBar = settings.statusBar;
    record.rememberPlacement = settings.rememberPlacement;
}

// The view record of a new formula of the graph numbered `graph`: the
// defaults of new program windows `defaults` (the project's), for a formula
// window that is not open. The formula's index is written where it is
// appended to its graph.
inline PRGVIEWDATA NewFormulaViewRecord(const PRGVIEWDATA& defaults, int32_t graph)
{
    PRGVIEWDATA record = defaults;
    record.orderCounter = -1;
    record.subroutine = -1;
    record.graph = graph;
    return record;
}

// The slice and layout of one user array's window. Indices are zero-based.
struct ARRAYVIEWDATA {
    static constexpr size_t kImageSize = 188;

    int32_t orderCounter = 0;     // stacking order at project save, -1 none
    int32_t arrayPosition = 0;    // position of the array in the store
    int32_t shownIndexCount = 0;  // 0, 1 or 2
    int32_t shownIndex[2] = {};   // dimension shown as index No. 1 and No. 2, -1 none
    int32_t start[2] = {};        // first shown value of each shown index
    int32_t end[2] = {};          // last shown value of each shown index
    int32_t fixedValues[20] = {}; // index value of every dimension that is not shown
    int16_t columnWidth = 0;      // pixels, 0 automatic
    int16_t rowHeight = 0;        // pixels, 0 automatic
    int16_t transpose = 0;        // index No. 1 runs along the columns
    int16_t recalculateOnEdit = 0;
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    int32_t maximumCells = 0;
    // Per shown index: the start, the end or the number of values is given;
    // the range runs to the extent's limit.
    std::array<uint8_t, 2> startFixed = {};
    std::array<uint8_t, 2> endFixed = {};
    std::array<uint8_t, 2> countFixed = {};
    std::array<uint8_t, 2> useMaximum = {};
    WINDOWPLACEMENT placement;

    bool operator==(const ARRAYVIEWDATA&) const = default;

    template <typename Fields, typename Self> static void VisitFields(Fields& f, Self& r)
    {
        f(r.orderCounter);
        f(r.arrayPosition);
        f(r.shownIndexCount);
        f(r.shownIndex);
        f(r.start);
        f(r.end);
        f(r.fixedValues);
        f(r.columnWidth);
        f(r.rowHeight);
        f(r.transpose);
        f(r.recalculateOnEdit);
        f(r.frameWidth);
        f(r.frameHeight);
        f(r.maximumCells);
        f(r.startFixed);
        f(r.endFixed);
        f(r.countFixed);
        f(r.useMaximum);
        f(r.placement);
    }
};
