#pragma once
// The group of text labels and free-form lines that the user selected to
// move, copy or delete together, and the stacking order of a graph's
// annotations. Kept as plain data so the rules run without windows.
#include "core/GraphRecord.h"
#include "graph/PlotGeometry.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class AnnotationGroup {
public:
    // Adds a text label or free-form line whose window covers `window`. The
    // first member starts the group rectangle, one pixel outside its window;
    // later ones grow it when `extend` is set.
    void SelectTextLabel(int32_t index, const PixelRect& window, bool extend);
    void SelectLine(int32_t index, const PixelRect& window, bool extend);
    void Clear();

    // What a left press at `at` starts.
    enum class Press {
        SingleObject,         // no group: the object under the press acts alone
        GroupDrag,            // inside the group: the group moves
        ClearAndSingleObject, // outside the group: the group is dissolved first
    };
    Press BeginGroupDrag(PixelPoint at) const;

    bool exists() const { return m_exists; }
    int count() const { return static_cast<int>(m_labels.size() + m_lines.size()); }
    const std::vector<int32_t>& labels() const { return m_labels; }
    const std::vector<int32_t>& lines() const { return m_lines; }
    const PixelRect& rect() const { return m_rect; }
    bool Contains(PixelPoint at) const;

private:
    void Add(std::vector<int32_t>& list, int32_t index, const PixelRect& window, bool extend);

    std::vector<int32_t> m_labels;
    std::vector<int32_t> m_lines;
    PixelRect m_rect;
    bool m_exists = false;
};

// The annotations among a view's child windows, listed from the top of the
// stacking order down; children that are no annotation are given as none.
std::vector<GraphAnnotationRef> ListAnnotationsInZOrder(std::span<const std::optional<GraphAnnotationRef>> children);

// Annotation `ref` goes to the top of the stacking order.
void RaiseAnnotation(std::vector<GraphAnnotationRef>& order, GraphAnnotationRef ref);
// Annotation `index` of `kind` leaves the stacking order; the later ones of
// its kind move up a place.
void RemoveAnnotation(std::vector<GraphAnnotationRef>& order, int32_t kind, int32_t index);
