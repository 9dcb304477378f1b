#pragma once
// Keeps the shortcuts of the windows a modal dialog blocks from firing while
// it is open, as a disabled owner window takes no keys. Qt matches shortcuts
// against the active window before it asks whether a modal dialog blocks
// that window, so where the main window stayed or became active under a
// dialog (a bare X server, a window manager's choice), Ctrl+F4 closed the
// active child window beneath it and the menus' keys ran their commands.
#include <QObject>

namespace frame {

class ModalShortcutGuard : public QObject {
public:
    // Watches every shortcut of the application; lives as a child of `owner`.
    explicit ModalShortcutGuard(QObject& owner);
    ~ModalShortcutGuard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace frame
