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
        if (window->windowType() == Qt::Dialog && window != m_mainWindow)
            QTimer::singleShot(0, this, [this] {
                if (m_mainWindow && m_mainWindow->isVisible() && !QApplication::activeWindow())
                    m_mainWindow->activateWindow();
            });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace frame
