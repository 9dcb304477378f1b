#pragma once
// The "Subroutines" dialog (CSubroutineDialog) with its list
// (CSubroutineList): a thin shell over SubroutineDialogLogic, which holds
// the selection, the buttons' states and the commands.
#include "program/SubroutineDialogLogic.h"

#include "frame/ui/SizingDialog.h"
#include "program/ui/CommandList.h"

#include <cstdint>
#include <functional>
#include <vector>

class QPushButton;

// The list of subroutines: a double click edits the row.
class CSubroutineList : public CCommandList {
public:
    // The menu's commands.
    enum Command {
        EditSubroutine = 32810,
        InsertReference = 33,
        InsertBefore = 34,
        Duplicate = 35,
        Copy = 36,
        PasteBefore = 37,
        Cut = 38,
        Delete = 39,
    };
    // Whether the menu offers and enables a command.
    struct MenuState {
        std::function<bool(Command command)> offered;
        std::function<bool(Command command)> enabled;
    };

    using CCommandList::CCommandList;
    void setMenuState(MenuState state) { m_menuState = std::move(state); }

protected:
    int DoubleClickCommand(int row) const override;
    void FillMenu(QMenu& menu, int row) const override;

private:
    MenuState m_menuState;
};

class CSubroutineDialog : public frame::CSizingDialog {
public:
    static constexpr uint32_t kDialogId = 4304;
    // `hasTarget`: opened with a program window that "Insert reference"
    // inserts a call into; `layout`: the layout the dialog keeps while the
    // program runs.
    CSubroutineDialog(program::SubroutineActions& actions, bool hasTarget, SIZINGLAYOUT& layout, QWidget* parent);

    const program::SubroutineDialogLogic& model() const { return m_model; }
    CSubroutineList* list() const { return m_list; }
    QPushButton* button(program::SubroutineButton id) const;
    // The code the dialog ended with: 4 x selection + 1 for "Insert
    // reference" + 2 when the subroutines changed.
    int resultCode() const;
    // The close box and Escape end the dialog as Cancel does.
    void reject() override;

protected:
    // Up and Down (with Ctrl: moving the subroutine) reach the dialog before
    // the control with the focus sees them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Run(const std::function<void()>& command);
    void OnDeleteAll();
    void OnListCommand(CSubroutineList::Command command);
    void Refresh();

    program::SubroutineDialogLogic m_model;
    CSubroutineList* m_list;
    std::vector<std::pair<program::SubroutineButton, QPushButton*>> m_buttons;
    bool m_targetShown;
};
