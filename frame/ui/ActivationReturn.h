#pragma once
// Gives the activation back when one of the program's dialogs (message boxes
// too) closes and no window is active afterwards, as a window manager does:
// to the modal dialog still open beneath it, else to the window that owned
// the dialog, else to the main window. Without one (a bare
// X server) the keyboard would otherwise reach no active window, and the
// menus' shortcuts, which work only in the active window, would do nothing.
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace frame {

class ActivationReturn : public QObject {
public:
    // Watches every window of the application; `mainWindow` takes the
    // activation back.
    explicit ActivationReturn(QWidget& mainWindow);
    ~ActivationReturn() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_mainWindow;
};

} // namespace frame
