#include "tools/walk/WalkWidgets.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>
#include <cstdint>

namespace walk_widgets {

std::string Describe(const QWidget& widget)
{
    std::string name = widget.metaObject()->className();
    QString detail = widget.objectName();
    if (detail.isEmpty()) {
        if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
            detail = button->text();
        else if (const auto* label = qobject_cast<const QLabel*>(&widget))
            detail = label->text();
        else if (widget.isWindow())
            detail = widget.windowTitle();
    }
    detail.remove(QLatin1Char('&'));
    if (!detail.isEmpty())
        name += " '" + detail.left(60).toStdString() + "'";
    return name;
}

std::string WindowTitle(const QWidget& widget)
{
    return widget.window()->windowTitle().toStdString();
}

bool IsEditableText(const QWidget* widget)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget))
        return !rich->isReadOnly();
    return false;
}

QPoint RandomPoint(WalkRandom& random, const QWidget& widget, int beyond)
{
    // A place in thousandths of the widget's size: a widget a few pixels
    // larger in another run is hit at the same place.
    constexpr int kSteps = 1000;
    const auto along = [&](int extent) {
        // Wide enough for a widget of the largest size Qt allows.
        const int64_t span = int64_t{std::max(1, extent)} + 2 * int64_t{beyond};
        return static_cast<int>(static_cast<int64_t>(random.Below(kSteps)) * span / kSteps - beyond);
    };
    const int x = along(widget.width());
    return {x, along(widget.height())};
}

} // namespace walk_widgets
