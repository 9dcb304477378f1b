#include "frame/ui/FieldLeaving.h"

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>

namespace frame {

void MakeDismissButton(QAbstractButton& button)
{
    button.setFocusPolicy(Qt::TabFocus);
}

bool LeftForItsDialog(const QWidget& field)
{
    // A closing dialog is hidden before its window goes and takes the focus
    // with it.
    const QWidget* dialog = field.window();
    if (!dialog->isVisible() || dialog->isHidden())
        return false;
    // The focus has moved on when the field is told it lost it; with no
    // focus anywhere the program lost the activation.
    const QWidget* focus = QApplication::focusWidget();
    return !focus || focus->window() == dialog;
}

} // namespace frame
