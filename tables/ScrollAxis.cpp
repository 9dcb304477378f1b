#include "tables/ScrollAxis.h"

#include "tables/GridTypes.h"

#include <algorithm>

namespace tables {

void ScrollAxis::SetFixedCount(int fixed)
{
    m_fixed = std::max(fixed, 0);
    Invalidate();
}

int64_t ScrollAxis::NonFixedExtent() const
{
    return std::max<int64_t>(0, CapExtent(m_sizes->Total()) - FixedExtent());
}

void ScrollAxis::SetBar(bool shown, int maxPosition)
{
    m_barShown = shown;
    m_max = std::max(maxPosition, 0);
    m_position = std::clamp(m_position, 0, m_max);
    Invalidate();
}

bool ScrollAxis::SetPosition(int position)
{
    position = std::clamp(position, 0, m_max);
    if (position == m_position)
        return false;
    m_position = position;
    Invalidate();
    return true;
}

int ScrollAxis::First() const
{
    if (m_first >= 0)
        return m_first;
    const int count = m_sizes->Count();
    if (count <= m_fixed)
        return m_first = m_fixed;
    int first = m_sizes->FirstStartingAtOrAfter(FixedExtent() + m_position);
    if (first >= count || m_sizes->Size(first) == 0) {
        const int lastVisible = m_sizes->PrevVisible(count);
        if (lastVisible >= m_fixed && first > lastVisible)
            first = lastVisible;
    }
    return m_first = std::clamp(first, m_fixed, count - 1);
}

int ScrollAxis::LastVisible(int clientExtent) const
{
    const int first = First();
    const int64_t end = clientExtent - FixedExtent() + m_sizes->Start(first);
    const int last = m_sizes->FirstStartingAtOrAfter(end) - 1;
    return std::max(std::min(last, m_sizes->Count() - 1), first - 1);
}

bool ScrollAxis::Origin(int index, int64_t& origin) const
{
    if (index < 0 || index >= m_sizes->Count())
        return false;
    if (index < m_fixed) {
        origin = m_sizes->Start(index);
        return true;
    }
    const int first = First();
    if (index < first)
        return false;
    origin = FixedExtent() + m_sizes->Start(index) - m_sizes->Start(first);
    return true;
}

int ScrollAxis::ItemAtPixel(int pixel, bool allowFixed) const
{
    if (pixel < 0)
        return -1;
    const int64_t fixedExtent = FixedExtent();
    if (pixel < fixedExtent)
        return allowFixed ? m_sizes->ItemAt(pixel) : -1;
    const int first = First();
    if (first >= m_sizes->Count())
        return -1;
    const int item = m_sizes->ItemAt(pixel - fixedExtent + m_sizes->Start(first));
    return item < m_sizes->Count() ? item : -1;
}

int ScrollAxis::FirstVisibleAtOrAfter(int index) const
{
    if (index >= m_sizes->Count())
        return -1;
    return m_sizes->Size(index) > 0 ? index : m_sizes->NextVisible(index);
}

bool ScrollAxis::LinesForward(int64_t steps)
{
    const int start = m_position;
    const int64_t fixedExtent = FixedExtent();
    int64_t position = m_position;
    while (steps > 0 && position < m_max) {
        const int row = FirstVisibleAtOrAfter(m_sizes->FirstStartingAtOrAfter(fixedExtent + position));
        if (row < 0) {
            // No row starts after the position: it lies inside the last
            // visible row, whose size takes it past the end.
            position = m_max;
            break;
        }
        // How far the position lies above the start of that row.
        const int64_t above = m_sizes->Start(row) - (fixedExtent + position);
        const uint32_t size = m_sizes->Size(row);
        if (above >= size) {
            // The same row is added again until the position passes its start.
            const int64_t repeats = std::min<int64_t>(steps, above / size);
            position += repeats * size;
            steps -= repeats;
            continue;
        }
        // While the rows are larger than that distance, each step moves one
        // row on and keeps the distance: jump over the whole run at once.
        const int next = m_sizes->NextVisible(row);
        const int small = next < 0 ? -1 : m_sizes->FirstVisibleNotLargerFrom(next, static_cast<uint32_t>(above));
        const int runEnd = small < 0 ? m_sizes->Count() : small;
        const int64_t run = m_sizes->VisibleBefore(runEnd) - m_sizes->VisibleBefore(row);
        if (run >= steps) {
            const int last = m_sizes->NthVisibleFrom(row, static_cast<int>(steps));
            position = m_sizes->Start(last + 1) - above - fixedExtent;
            break;
        }
        position = m_sizes->Start(runEnd) - above - fixedExtent;
        steps -= run;
    }
    m_position = static_cast<int>(std::min<int64_t>(position, m_max));
    Invalidate();
    return m_position != start;
}

bool ScrollAxis::LineBackOnce()
{
    const int first = First();
    if (m_position <= 0 || first <= m_fixed)
        return false;
    int above = m_sizes->PrevVisible(first);
    if (above < m_fixed)
        above = m_fixed;
    return SetPosition(static_cast<int>(std::max<int64_t>(0, m_position - int64_t{m_sizes->Size(above)})));
}

bool ScrollAxis::LinesBack(int64_t steps)
{
    const int start = m_position;
    const int64_t fixedExtent = FixedExtent();
    while (steps > 0 && m_position > 0 && First() > m_fixed) {
        const int first = First();
        int above = m_sizes->PrevVisible(first);
        if (above < m_fixed)
            above = m_fixed;
        const uint32_t size = m_sizes->Size(above);
        if (size == 0)
            break;
        // How far the position lies above the start of the first row shown.
        const int64_t below = m_sizes->Start(first) - (fixedExtent + m_position);
        // While the rows above are larger than that distance, each step moves
        // one row back and keeps the distance: jump over the whole run.
        const int small = m_sizes->LastVisibleNotLargerBefore(above, static_cast<uint32_t>(below));
        const int runStart = std::max(small + 1, m_fixed);
        const int64_t run = m_sizes->VisibleBefore(above + 1) - m_sizes->VisibleBefore(runStart);
        if (run >= steps) {
            const int row = m_sizes->NthVisibleFrom(0, static_cast<int>(m_sizes->VisibleBefore(above + 1) - steps + 1));
            SetPosition(static_cast<int>(std::max<int64_t>(0, m_sizes->Start(row) - below - fixedExtent)));
            break;
        }
        const int runFirst = m_sizes->NthVisibleFrom(runStart, 1);
        SetPosition(static_cast<int>(std::max<int64_t>(0, m_sizes->Start(runFirst) - below - fixedExtent)));
        steps -= run;
        // The row before the run is not larger than the distance: one plain step.
        if (steps > 0 && !LineBackOnce())
            break;
        --steps;
    }
    return m_position != start;
}

bool ScrollAxis::PageForward(int clientExtent)
{
    if (m_position >= m_max)
        return false;
    const int64_t page = std::max<int64_t>(0, clientExtent - FixedExtent());
    return SetPosition(static_cast<int>(std::min<int64_t>(m_max, m_position + page)));
}

bool ScrollAxis::PageBack(int clientExtent)
{
    if (m_position <= 0)
        return false;
    const int64_t page = std::max<int64_t>(0, clientExtent - FixedExtent());
    return SetPosition(static_cast<int>(std::max<int64_t>(0, m_position - page)));
}

bool ScrollAxis::ShowWhole(int index, int clientExtent)
{
    if (index < m_fixed || index >= m_sizes->Count() || m_sizes->Size(index) == 0)
        return false;
    const int64_t page = clientExtent - FixedExtent();
    if (page <= 0)
        return false;
    const int first = First();
    if (index == first)
        return false;
    int from = index; // before the first item shown: back to its start
    if (index > first) {
        const int64_t end = m_sizes->Start(index + 1);
        if (end - m_sizes->Start(first) <= page)
            return false;
        // The first item from which `index` ends inside the page; `index`
        // itself when it is larger than the page.
        from = std::min(m_sizes->FirstStartingAtOrAfter(end - page), index);
    }
    return SetPosition(static_cast<int>(std::min<int64_t>(m_sizes->Start(from) - FixedExtent(), m_max)));
}

} // namespace tables
