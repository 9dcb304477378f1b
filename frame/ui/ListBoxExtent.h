#pragma once

class QListWidget;

namespace frame {

// Makes the lines of `list` from `firstItem` on scrollable sideways: the
// extent is the widest of their texts in the list's font, each with one
// average character to spare, and at least `minimumWidth`; every line is
// given that width. Returns the extent in pixels.
int SetListBoxHorizontalExtent(QListWidget& list, int firstItem, int minimumWidth);

} // namespace frame
