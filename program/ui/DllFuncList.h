#pragma once
// The list of the "DLL functions" dialog (CDllFuncList): a left click on the
// selected line deselects it, a double click edits the line, a right click
// selects the line under the cursor and opens the list's menu, and Ctrl+C,
// Ctrl+V and Ctrl+X copy, paste and cut once per key press (a held key does
// not repeat them). What the entries do is the dialog's.
#include <QListWidget>

#include <cstdint>
#include <functional>

class QMenu;

class CDllFuncList : public QListWidget {
public:
    // The dialog the list stands in ("DLL functions"), whose texts the
    // menu's entries are.
    static constexpr uint32_t kDialogId = 4311;
    // The menu's commands.
    enum Command {
        EditDefinition = 32810,
        InsertReference = 33,
        InsertBefore = 34,
        Duplicate = 35,
        Copy = 36,
        PasteBefore = 37,
        Cut = 38,
        Delete = 39,
    };
    // Carries out a command of the menu or the keys (Paste before: at the
    // end when nothing is selected).
    using Handler = std::function<void(Command command)>;
    // Shows the menu at a global position; the chosen entry or null. Tests
    // choose in place of the user.
    using MenuRunner = std::function<QAction*(QMenu& menu, const QPoint& at)>;

    // `insertsReference`: the dialog was opened from a program window, so the
    // menu offers "Insert reference".
    CDllFuncList(bool insertsReference, QWidget* parent);

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    void setMenuRunner(MenuRunner runner) { m_runMenu = std::move(runner); }
    // Ctrl+C, Ctrl+V or Ctrl+X, from the list or anywhere in its dialog:
    // carried out (unless the key repeats) and true; any other key false.
    bool HandleClipboardKey(QKeyEvent* event);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Run(Command command);

    bool m_insertsReference;
    Handler m_handler;
    MenuRunner m_runMenu;
};
