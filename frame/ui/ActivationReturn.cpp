#include "frame/ui/ActivationReturn.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace frame {

ActivationReturn::ActivationReturn(QWidget& mainWindow)
    : QObject(&mainWindow)
    , m_mainWindow(&mainWindow)
{
    qApp->installEventFilter(this);
}

ActivationReturn::~ActivationReturn()
{
    qApp->removeEventFilter(this);
}

bool ActivationReturn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        // A dialog was deactivated as it began to close. Once the closing
        // is through a window manager may have activated a window itself.
        if (window->windowType() == Qt::Dialog && window != m_mainWindow) {
            QPointer<QWidget> owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
            QTimer::singleShot(0, this, [this, owner] {
                if (QApplication::activeWindow())
                    return;
                // A modal dialog still open takes it first: the main
                // window's keys and shortcuts (Ctrl+F4 closes its active
                // child) must not reach past it. Else the window that
                // owned the dialog (a tool window beside the main window
                // whose field a box refused) takes it back.
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->activateWindow();
                else if (owner && owner->isVisible())
                    owner->activateWindow();
                else if (m_mainWindow && m_mainWindow->isVisible())
                    m_mainWindow->activateWindow();
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace frame
