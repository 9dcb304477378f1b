/*
 * Keeps the indices of the selected labels and lines with one rectangle around them, which decides
 * whether a press moves the group. The free functions edit a stacking order in which the front of
 * the vector is the top.
 */
#include "graph/AnnotationGroup.h"

#include <algorithm>

void AnnotationGroup::SelectTextLabel(int32_t index, const PixelRect& window, bool extend)
{
    Add(m_labels, index, window, extend);
}

void AnnotationGroup::SelectLine(int32_t index, const PixelRect& window, bool extend)
{
    Add(m_lines, index, window, extend);
}

void AnnotationGroup::Add(std::vector<int32_t>& list, int32_t index, const PixelRect& window, bool extend)
{
    const PixelRect framed{window.left - 1, window.top - 1, window.right + 1, window.bottom + 1};
    // This test must come before the push below, or the first member would never start the
    // rectangle.
    if (count() == 0) {
        m_rect = framed;
    } else if (extend) {
        m_rect = {std::min(m_rect.left, framed.left), std::min(m_rect.top, framed.top),
                  std::max(m_rect.right, framed.right), std::max(m_rect.bottom, framed.bottom)};
    }
    list.push_back(index);
    m_exists = true;
}

void AnnotationGroup::Clear()
{
    m_labels.clear();
    m_lines.clear();
    m_rect = {};
    m_exists = false;
}

bool AnnotationGroup::Contains(PixelPoint at) const
{
    // The right and bottom edges are outside, so the empty rectangle left by Clear contains no
    // point.
    return at.x >= m_rect.left && at.x < m_rect.right && at.y >= m_rect.top && at.y < m_rect.bottom;
}

AnnotationGroup::Press AnnotationGroup::BeginGroupDrag(PixelPoint at) const
{
    if (!m_exists)
        return Press::SingleObject;
    return Contains(at) ? Press::GroupDrag : Press::ClearAndSingleObject;
}

std::vector<GraphAnnotationRef> ListAnnotationsInZOrder(std::span<const std::optional<GraphAnnotationRef>> children)
{
    std::vector<GraphAnnotationRef> list;
    for (const std::optional<GraphAnnotationRef>& child : children)
        if (child)
            list.push_back(*child);
    return list;
}

void RaiseAnnotation(std::vector<GraphAnnotationRef>& order, GraphAnnotationRef ref)
{
    // The old entry goes first, so the annotation is not listed twice.
    std::erase(order, ref);
    order.insert(order.begin(), ref);
}

void RemoveAnnotation(std::vector<GraphAnnotationRef>& order, int32_t kind, int32_t index)
{
    std::vector<GraphAnnotationRef> kept;
    for (GraphAnnotationRef a : order) {
        if (a.kind == kind && a.index == index)
            continue;
        // Removing index 1 of a kind turns its index 2 into 1, while other kinds keep theirs.
        if (a.kind == kind && a.index > index)
            --a.index;
        kept.push_back(a);
    }
    order = std::move(kept);
}
