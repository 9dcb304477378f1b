#pragma once
#include <string>

namespace tables {

class CGridCtrl2;

// What a grid tells its owner: notifications about cells (codes in
// tables::notify, -1/-1 for no cell) and the command after a click. A
// negative answer to BeginLabelEdit refuses an edit, one to EndLabelEdit
// puts the old text back.
class GridOwner {
public:
    virtual ~GridOwner() = default;
    virtual int OnGridNotify(CGridCtrl2& grid, int code, int row, int col) = 0;
    // Runs after every left-button release on a cell, once the grid is done with it.
    virtual void OnGridCommand(CGridCtrl2&) { }
};

// Callbacks an owner may store in its grid; each receives the grid's
// CallbackData. Each is optional.
using RowsFillCallbackFn = void (*)(int firstRow, int lastRow, void* data);
using CellFillCallbackFn = void (*)(int row, int col, void* data);
using CopyTextCallbackFn = std::string (*)(int row, int col, void* data);
using CellEditedCallbackFn = void (*)(int row, int col, void* data, const char* text);
using PasteDoneCallbackFn = void (*)(void* data);
using OwnerBusyCallbackFn = void (*)(void* data);

} // namespace tables
