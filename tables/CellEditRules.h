#pragma once
// The rules of editing a data table: which cells may be edited, which result
// codes of the point window reject a typed or pasted value, and the message
// a rejection shows. The table stores nothing itself: the point dialog reads
// and stores every value in its table mode.
#include "tables/DataTableColumns.h"

#include <cstdint>
#include <string>

namespace tables {

// Whether cell (row, col) may be edited: a cell holding a value of a column
// that is not read-only; while a simulation runs not the model's own data
// (its times, node coordinates and functions), which the run writes.
bool MayEditCell(const DataTableColumns& columns, const std::vector<unsigned>& readOnly, int32_t row, int32_t col,
                 bool simulationRunning);

// Whether the point window's result `code` rejects the value: an X column
// takes only 0; a value column takes 0 and the infinite values -11 and -21.
// Every other code (not a number, a bound violated, and the codes of -12 and
// below) rejects it, and the cell keeps its stored value.
bool RejectsValue(int code, bool xColumn);

// A rejection's message: "Cell at row %d, column %d" with the row number as
// column 0 shows it, the typed text (positive codes: not a number) or the
// number read (with the number format), the point window's own message and
// "Previous value restored.".
struct CellRejection {
    int32_t row = 0; // grid row
    int32_t col = 0;
    bool xColumn = false;
    int code = 0;
    std::string typed;
    double number = 0.0; // what was read, times the column's multiplier
    std::string pointMessage;
};
std::string CellRejectionMessage(const CellRejection& rejection, const std::string& numberFormat);

// The number a rejected text names, for its message: the decimal number that
// starts it, commas read as decimal points, an overflow as an infinity; 0
// for a text that is no number.
double TypedNumber(const std::string& text);

} // namespace tables
