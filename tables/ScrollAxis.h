#pragma once
#include "tables/AxisSizes.h"

#include <cstdint>

namespace tables {

// One direction of a grid's scrolling: the fixed items at the start, which
// never scroll, and the others, shifted by the scroll position (a pixel
// offset into their extent). Rows and columns each have one.
//
// The line steps follow the scroll bar's rules: a step down adds the size of
// the first item shown (the next visible one when it is hidden), a step up
// takes away the size of the visible item above it. Many steps are applied at
// once without walking the items between.
class ScrollAxis {
public:
    explicit ScrollAxis(const AxisSizes& sizes)
        : m_sizes(&sizes)
    {
    }

    const AxisSizes& Sizes() const { return *m_sizes; }
    int FixedCount() const { return m_fixed; }
    void SetFixedCount(int fixed);
    int64_t FixedExtent() const { return m_sizes->Start(m_fixed); }
    // The extent of the non-fixed items, within the grid's coordinate cap.
    int64_t NonFixedExtent() const;

    int Position() const { return m_position; }
    int MaxPosition() const { return m_max; }
    bool BarShown() const { return m_barShown; }
    // Sets the bar after a change of counts, sizes or window size.
    void SetBar(bool shown, int maxPosition);
    // Moves to `position` within [0, MaxPosition()]; true when it changed.
    bool SetPosition(int position);
    // Sizes or counts changed: the first item shown is found again.
    void Invalidate() const { m_first = -1; }

    // The first non-fixed item shown: a partly scrolled-out one does not count.
    // Past the start of the last visible item it is that item, so that an
    // item larger than the page shows its start rather than only hidden
    // items after it.
    int First() const;
    // The last item that starts before `clientExtent`; First() - 1 when none.
    int LastVisible(int clientExtent) const;
    // The pixel where `index` starts; false for an invalid item or one
    // scrolled out before the start.
    bool Origin(int index, int64_t& origin) const;
    // The item under `pixel`, -1 outside the items (or in the fixed ones
    // unless `allowFixed`).
    int ItemAtPixel(int pixel, bool allowFixed) const;

    // Scroll steps; each returns whether the position changed.
    bool LinesForward(int64_t steps);
    bool LinesBack(int64_t steps);
    bool PageForward(int clientExtent);
    bool PageBack(int clientExtent);
    // Scrolls to the start of an item so that `index` shows whole in a
    // client area of `clientExtent`, or shows its start when it is larger
    // than what the fixed items leave: back until it comes first when it
    // lies before the first item shown, forward until it ends inside the
    // client when it is cut off there. Hidden and fixed items stay put.
    bool ShowWhole(int index, int clientExtent);

private:
    int FirstVisibleAtOrAfter(int index) const;
    bool LineBackOnce();

    const AxisSizes* m_sizes;
    int m_fixed = 0;
    int m_position = 0;
    int m_max = 0;
    bool m_barShown = false;
    mutable int m_first = -1;
};

} // namespace tables
