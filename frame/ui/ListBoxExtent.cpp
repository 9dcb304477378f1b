#include "frame/ui/ListBoxExtent.h"

#include <QFontMetrics>
#include <QListWidget>

#include <algorithm>

namespace frame {

int SetListBoxHorizontalExtent(QListWidget& list, int firstItem, int minimumWidth)
{
    const QFontMetrics metrics(list.font());
    int extent = minimumWidth;
    // The count is read again for every line, as lines may come and go.
    for (int i = std::max(firstItem, 0); i < list.count(); ++i)
        extent = std::max(extent, metrics.horizontalAdvance(list.item(i)->text()) + metrics.averageCharWidth());
    for (int i = 0; i < list.count(); ++i) {
        QListWidgetItem* item = list.item(i);
        item->setSizeHint(QSize(extent, list.sizeHintForRow(i)));
    }
    return extent;
}

} // namespace frame
