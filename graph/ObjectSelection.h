#pragma once
// The rules of the selected text labels and free-form lines of a graph
// without windows: which objects a selection rectangle takes, what the
// clipboard keys copy, and the group block of a selection.
#include "graph/AnnotationClipboardBlocks.h"
#include "graph/AnnotationGroup.h"
#include "graph/PlotGeometry.h"

#include "core/ClipboardFormats.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

class GraphViewState;

// The window of a label, and of a free-form line (its record's place and
// size, which the line's drawing keeps).
PixelRect LabelWindow(const LABELRECORD& label);
PixelRect FreeLineWindow(const LINERECORD& line);

// An object lies in a selection rectangle when both its top-left and its
// bottom-right corner do (left <= x < right, top <= y < bottom).
bool InsideBand(const PixelRect& band, const PixelRect& window);

// The selection `band` of `graph`: every visible label, then every visible
// free-form line, inside it (a hidden one keeps the box it was last shown in).
AnnotationGroup SelectInBand(const GraphViewState& graph, const PixelRect& band);

// `group` with its rectangle measured again from its members' present
// windows.
AnnotationGroup Regroup(const GraphViewState& graph, const AnnotationGroup& group);
// `group` without the members their placement hid: a label or free-form line
// that is not shown is no longer selected, and the rectangle shrinks to the
// rest. Unchanged while every member is shown.
AnnotationGroup ShownMembers(const GraphViewState& graph, const AnnotationGroup& group);
// The windows of the members of `group`, labels first, each of which the
// selection frames one pixel outside.
std::vector<PixelRect> MemberWindows(const GraphViewState& graph, const AnnotationGroup& group);
// A Shift-click on a label or free-form line: a member leaves the group, any
// other object joins it.
AnnotationGroup ToggleMember(const GraphViewState& graph, const AnnotationGroup& group, GraphAnnotationRef object);

// What Ctrl+C copies: the graph's image when nothing is selected, a label or
// a line alone as its own block, else the group.
enum class SelectionCopy { Image, Label, Line, Group };
SelectionCopy SelectionCopyOf(const AnnotationGroup& group);

// What Ctrl+V pastes at the mouse cursor: the first of an object group, a
// text label and a free-form line that the clipboard offers, while the
// cursor lies in the graph's client area `client`; none otherwise.
std::optional<ClipboardFormat> CursorPasteFormat(const std::function<bool(ClipboardFormat)>& offers, PixelPoint cursor,
                                                 const PixelRect& client);

// The group block of a selection: the centre of the group rectangle, the
// members from the oldest to the newest on the stacking order.
ObjectGroupBlock MakeObjectGroup(const GraphViewState& graph, const AnnotationGroup& group);
