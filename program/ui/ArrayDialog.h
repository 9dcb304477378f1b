#pragma once
// The "Arrays" dialog (CArrayDialog) with its list (CArrayList): a thin
// shell over program::ArrayOperations; the buttons' states come from
// program::ArrayButtonsFor.
#include "frame/ui/SizingDialog.h"
#include "program/ArrayOperations.h"
#include "program/ui/CommandList.h"

#include <cstdint>
#include <functional>
#include <map>

class QPushButton;

// The list of arrays: a double click opens the array's window (or its
// properties while it has no storage).
class CArrayList : public CCommandList {
public:
    enum Command {
        View = 32777,
        Properties = 32810,
        InsertBefore = 34,
        Duplicate = 35,
        Copy = 36,
        PasteBefore = 37,
        Cut = 38,
        Delete = 39,
        Allocation = 40,
        Initialize = 41,
    };

    using CCommandList::CCommandList;
    // Whether the array of a row has storage.
    void setAllocated(std::function<bool(int row)> allocated) { m_allocated = std::move(allocated); }

protected:
    int DoubleClickCommand(int row) const override;
    void FillMenu(QMenu& menu, int row) const override;

private:
    bool Allocated(int row) const { return m_allocated && m_allocated(row); }

    std::function<bool(int row)> m_allocated;
};

class CArrayDialog : public frame::CSizingDialog {
public:
    static constexpr uint32_t kDialogId = 4306;
    // The buttons, by their control numbers.
    enum Button {
        New = 3,
        InsertBefore = 1361,
        Duplicate = 5,
        Delete = 6,
        DeleteAll = 4,
        View = 1372,
        Properties = 8,
        Copy = 1214,
        CopyAll = 1213,
        Cut = 1363,
        Paste = 1360,
        PasteBefore = 1362,
        Allocation = 1364,
        AllocationAll = 1366,
        MoveUp = 1385,
        MoveDown = 1386,
        Close = 2,
    };

    // What the dialog opens of the array windows.
    struct Windows {
        // The window of an array, brought to the front or made.
        std::function<void(int array)> open;
        // "Array properties" of an array, owned by `owner`.
        std::function<void(int array, QWidget* owner)> properties;
        // "Array properties" of the new array `record`, inserted at
        // `insertAt` by its first Apply.
        std::function<void(const formula::ARRAYDATA& record, int insertAt, QWidget* owner)> newArray;
    };

    CArrayDialog(program::ArrayOperations operations, Windows windows, SIZINGLAYOUT& layout, QWidget* parent);

    CArrayList* list() const { return m_list; }
    QPushButton* button(Button id) const { return m_buttons.at(id); }
    int selected() const { return m_selected; }
    bool changed() const { return m_changed; }
    void Select(int row);
    // The dialog's commands.
    void OnNew();
    void OnInsertBefore();
    void OnDuplicate();
    void OnDelete();
    void OnDeleteAll();
    void OnView();
    void OnProperties();
    void OnCopy(bool all);
    void OnCut();
    void OnPaste(bool before);
    void OnAllocation();
    void OnAllocationAll();
    void OnInitialize();
    void OnMove(int d);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refill();
    void Refresh();
    void OnListCommand(CArrayList::Command command);

    Windows m_windows;
    program::ArrayOperations m_operations;
    CArrayList* m_list;
    std::map<int, QPushButton*> m_buttons;
    int m_selected = -1;
    bool m_changed = false;
};
