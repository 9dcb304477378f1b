#pragma once
// The settings of the import of free curves from text files that the import
// file dialog edits and the next import starts from. The delimiter sets are
// AppSettings::delimiters(TextRoad::FreeCurves).
#include <cstdint>

// The most lines an import may skip at the start of a file.
constexpr int32_t kMaxSkipLines = 10000000;

struct FreeCurveImportOptions {
    int32_t headerLine = 1;           // the first counted line holds the column titles
    int32_t skipLines = 0;            // lines skipped unread at the start of every file, 0..10000000
    int32_t reserved = 0;             // no meaning; the project file carries it after skipLines
    int32_t fileNameInCurveNames = 0; // the file name goes into the names of new curves
    int32_t fileNameInXName = 0;      // and into the name of a new X dataset
    // -1 import without the X dataset dialog, 1 through it; 0 and 2 while the
    // X dataset dialog runs the import itself.
    int32_t linkMode = -1;
};
