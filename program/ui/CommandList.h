#pragma once
// The list of a program dialog that handles the mouse itself: a left click
// reports the row under it (the dialog selects it or clears the selection of
// the selected one), a double click selects the row and runs its command, a
// right click selects the row and opens the menu of the dialog's commands.
// What the rows and commands are is the subclass's.
#include <QListWidget>

#include <functional>

class QMenu;

class CCommandList : public QListWidget {
public:
    struct Handlers {
        std::function<void(int row)> click;
        std::function<void(int row)> select;
        // Runs a command of the subclass's enumeration.
        std::function<void(int command)> command;
    };
    // Shows the menu at a global position; the chosen entry or null. Tests
    // choose in place of the user.
    using MenuRunner = std::function<QAction*(QMenu& menu, const QPoint& at)>;

    explicit CCommandList(QWidget* parent);
    void setHandlers(Handlers handlers) { m_handlers = std::move(handlers); }
    void setMenuRunner(MenuRunner runner) { m_runMenu = std::move(runner); }

protected:
    // The command a double click on the (just selected) row runs.
    virtual int DoubleClickCommand(int row) const = 0;
    // Fills the menu of the (just selected) row.
    virtual void FillMenu(QMenu& menu, int row) const = 0;
    // Adds an entry that runs `command`.
    static QAction* AddCommand(QMenu& menu, int command, const QString& text);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    Handlers m_handlers;
    MenuRunner m_runMenu;
};
