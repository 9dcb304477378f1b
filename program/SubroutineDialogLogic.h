#pragma once
// The Subroutines dialog without its widgets: the selection, which buttons
// are enabled, the keys of the list, the commands on the store, and the code
// the dialog ends with (4 x selection + 1 for "Insert reference" + 2 when the
// subroutines changed while it was open).
#include "program/PasteProtocol.h"
#include "program/SubroutineActions.h"

#include <optional>
#include <string>
#include <vector>

namespace program {

// The dialog's buttons by their control identifiers.
enum SubroutineButton {
    SubNew = 3,
    SubInsertBefore = 1361,
    SubDuplicate = 5,
    SubDelete = 6,
    SubDeleteAll = 4,
    SubEdit = 8,
    SubCopy = 1214,
    SubCopyAll = 1213,
    SubCut = 1363,
    SubPaste = 1360,
    SubPasteBefore = 1362,
    SubMoveUp = 1385,
    SubMoveDown = 1386,
    SubInsertReference = 1,
    SubCancel = 2,
};

// The list's keys the dialog handles itself.
enum class SubroutineKey { Up, Down, Other };

class SubroutineDialogLogic {
public:
    // `hasTarget`: opened with a program window to insert a reference into.
    SubroutineDialogLogic(SubroutineActions& actions, bool hasTarget);

    std::vector<std::string> rows() const;
    int selected() const { return m_selected; }
    // A click on `row`: selects it, or clears the selection when it was
    // selected; a click below the last row (or -1) changes nothing.
    void Click(int row);
    // Selects `row` (a right click or a double click on it).
    void Select(int row);
    bool enabled(SubroutineButton button) const;
    // The "Insert reference" row (and its menu entry) is shown.
    bool targetShown() const { return m_hasTarget; }

    // Up and Down move the selection, with Ctrl the selected subroutine; true
    // when the key was the list's.
    bool Key(SubroutineKey key, bool ctrl);

    // The commands. New, Insert before and Edit close the dialog and name the
    // window to open then (OpenProgramWindow's subroutine index).
    void New();
    void InsertBefore();
    void Edit();
    void Delete();
    // After the question; `confirmed` is the user's Yes.
    void DeleteAll(bool confirmed);
    void Duplicate();
    void Move(int d);
    void InsertReference();
    // Copy and Copy All; Cut is Copy, then Delete.
    void Copy(bool all);
    void Cut();
    // Paste at the end, or before the selected subroutine.
    void Paste(bool before);
    void Cancel();

    // The dialog's end: its code once a command closed it.
    std::optional<int> closingCode() const { return m_closingCode; }
    // The program window to open once the dialog has closed.
    std::optional<int> windowToOpen() const { return m_windowToOpen; }
    bool changed() const { return m_changed; }

private:
    int count() const { return m_actions.count(); }
    void Close(bool insertReference);
    // Subroutine m gives way to a pasted one; the paste position `d` moves
    // when the pasted one is new instead. Returns where it went.
    int ReplaceWithPasted(int m, const CopiedSubroutine& subroutine, int& d);

    SubroutineActions& m_actions;
    bool m_hasTarget;
    int m_selected = -1;
    bool m_changed = false;
    std::optional<int> m_closingCode;
    std::optional<int> m_windowToOpen;
};

} // namespace program
