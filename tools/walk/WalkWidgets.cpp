#include "tools/walk/WalkWidgets.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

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
    const int x = random.Along(widget.width(), beyond);
    return {x, random.Along(widget.height(), beyond)};
}

} // namespace walk_widgets
