#include "frame/ui/MessageLine.h"

#include <QLabel>
#include <QLayout>
#include <QString>
#include <QWidget>

namespace frame {

void ShowMessageLine(QLabel& line, const QString& text)
{
    line.setText(text);
    QWidget* dialog = line.window();
    QLayout* layout = dialog->layout();
    if (!layout)
        return;
    layout->activate();
    // A wrapped line's height depends on the width, which the layout's
    // minimum size does not see: ask the layout for the height at this width.
    const int needed =
        layout->hasHeightForWidth() ? layout->heightForWidth(dialog->width()) : layout->sizeHint().height();
    if (needed > dialog->height())
        dialog->resize(dialog->width(), needed);
}

} // namespace frame
