/*
 * Keeps selection, target and change state for a subroutine list dialog without clipboard
 * commands, and passes edits on to SubroutineActions. Editing commands check their preconditions,
 * call the store, then correct the selected row and set m_changed. New, InsertBefore, Edit,
 * InsertReference and Cancel end in Close, which computes the closing code from that state.
 */
#include "program/SubroutineDialogModel.h"

namespace program {

SubroutineDialogModel::SubroutineDialogModel(SubroutineActions& actions, bool hasTarget)
    : m_actions(actions)
    , m_hasTarget(hasTarget)
{
}

std::vector<std::string> SubroutineDialogModel::rows() const
{
    std::vector<std::string> rows;
    for (int k = 0; k < count(); ++k)
        rows.push_back(std::to_string(k + 1) + "\t" + m_actions.name(k) + "(" + m_actions.formalList(k) + ")");
    return rows;
}

void SubroutineDialogModel::Click(int row)
{
    if (row < 0 || row >= count())
        return;
    // A second click on the selected row clears the selection; Select, by contrast, leaves it set.
    m_selected = row == m_selected ? -1 : row;
}

void SubroutineDialogModel::Select(int row)
{
    if (row >= 0 && row < count())
        m_selected = row;
}

bool SubroutineDialogModel::enabled(SubroutineButton button) const
{
    switch (button) {
    case SubNew:
    case SubCancel: return true;
    case SubDeleteAll: return count() > 0;
    case SubEdit:
    case SubInsertBefore:
    case SubDuplicate:
    case SubDelete:
    case SubMoveUp:
    case SubMoveDown:
    case SubInsertReference: return m_selected >= 0;
    // The clipboard commands wait for the subroutines' clipboard block.
    case SubCopy:
    case SubCopyAll:
    case SubCut:
    case SubPaste:
    case SubPasteBefore: return false;
    }
    return false;
}

bool SubroutineDialogModel::Key(SubroutineKey key, bool ctrl)
{
    if (key == SubroutineKey::Other)
        return false;
    const int d = key == SubroutineKey::Up ? -1 : +1;
    // With Ctrl the key counts as handled even when Move refuses, for instance Up on the top row.
    if (ctrl) {
        Move(d);
        return true;
    }
    if (m_selected >= 0 && m_selected + d >= 0 && m_selected + d < count())
        m_selected += d;
    return true;
}

void SubroutineDialogModel::New()
{
    m_windowToOpen = -2;
    Close(false);
}

void SubroutineDialogModel::InsertBefore()
{
    if (m_selected < 0)
        return;
    // Row 0 becomes -3 and row 2 becomes -5, which never meets the -2 of New or the plain row
    // number of Edit.
    m_windowToOpen = -(m_selected + 3);
    Close(false);
}

void SubroutineDialogModel::Edit()
{
    if (m_selected < 0)
        return;
    m_windowToOpen = m_selected;
    Close(false);
}

void SubroutineDialogModel::Delete()
{
    const int k = m_selected;
    if (k < 0)
        return;
    // The target window goes with its subroutine.
    if (m_hasTarget && m_actions.targetSubroutine() == k)
        m_hasTarget = false;
    m_actions.Remove(k);
    // count() is read after the removal: deleting row 3 of rows 0 to 3 leaves a count of 3, so the
    // selection becomes -1.
    m_selected = k < count() ? k : -1;
    m_changed = true;
}

void SubroutineDialogModel::DeleteAll(bool confirmed)
{
    if (!confirmed || count() == 0)
        return;
    if (m_hasTarget && m_actions.targetSubroutine() >= 0)
        m_hasTarget = false;
    m_actions.Remove(-1);
    m_selected = -1;
    m_changed = true;
}

void SubroutineDialogModel::Duplicate()
{
    if (m_selected < 0)
        return;
    m_actions.Duplicate(m_selected);
    // The copy stands right after its source, so this selects the copy.
    ++m_selected;
    m_changed = true;
}

void SubroutineDialogModel::Move(int d)
{
    const int k = m_selected;
    if (k < 0 || k + d < 0 || k + d >= count())
        return;
    m_actions.Swap(k, d);
    m_selected = k + d;
    m_changed = true;
}

void SubroutineDialogModel::InsertReference()
{
    if (!m_hasTarget)
        return;
    Close(true);
}

void SubroutineDialogModel::Cancel()
{
    Close(false);
}

void SubroutineDialogModel::Close(bool insertReference)
{
    // Row 2, changed, with a reference gives 8 + 1 + 2 = 11; no selection gives a negative code.
    m_closingCode = 4 * m_selected + (insertReference ? 1 : 0) + (m_changed ? 2 : 0);
}

} // namespace program
