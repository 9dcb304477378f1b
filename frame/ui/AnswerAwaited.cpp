/*
 * Asks Qt for the modal window in front and discounts the caller's own.
 */
#include "frame/ui/AnswerAwaited.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace frame {

bool AnswerAwaited(const QWidget* own)
{
    const QWindow* modal = QGuiApplication::modalWindow();
    return modal && !(own && own->windowHandle() == modal);
}

} // namespace frame
