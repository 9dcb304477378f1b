#pragma once
// What the "Array view options" dialog reaches of the array window it
// serves: the array, the grid and the window's view data, which it takes
// back applied and stores, and the frame it sizes to a new slice. The array window
// implements it.
#include "core/ViewRecords.h"

#include <QSize>

namespace formula {
struct ARRAYDATA;
}
namespace tables {
class CGridCtrl2;
}

class ArrayViewOptionsTarget {
public:
    virtual ~ArrayViewOptionsTarget() = default;

    virtual formula::ARRAYDATA& array() const = 0;
    // The window's working copy of its array's view data.
    virtual const ARRAYVIEWDATA& viewData() const = 0;
    // The window's grid, whose value cells' sizes the dialog starts from.
    virtual tables::CGridCtrl2* grid() const = 0;
    // The grid's column width and row height (as the user left them) into
    // the view data, which are returned.
    virtual const ARRAYVIEWDATA& TakeGridSizes() = 0;
    // Takes `view` as its settings and rebuilds the grid; false when memory
    // ran out (reported when `report`).
    virtual bool TakeViewData(const ARRAYVIEWDATA& view, bool report = true) = 0;
    // The view data back into the store.
    virtual void StoreViewData() = 0;
    // The frame's default size when the window was made.
    virtual QSize defaultFrameSize() const = 0;
    // Sizes the frame to the grid within the stored frame size: it grows to
    // the wanted size, or `fromNothing` takes just that size.
    virtual void AutoSizeFrame(bool fromNothing = false) = 0;
};
