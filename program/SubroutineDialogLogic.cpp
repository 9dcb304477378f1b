/*
 * Holds the state of a subroutine list dialog and turns its buttons and keys into calls on
 * SubroutineActions. The subroutines stay behind that interface, so the class keeps just the
 * selected row, whether a target window remains, whether something changed, and the results for
 * the caller. Commands that alter the store set m_changed and put the selection right; commands
 * that end the dialog go through Close, which packs selection and flags into one number. Paste
 * runs the clipboard's subroutines through name checking and PasteProtocol, one at a time.
 */
#include "program/SubroutineDialogLogic.h"

#include "platform/StringTable.h"
#include "program/ProgramStrings.h"

#include <algorithm>

namespace program {

SubroutineDialogLogic::SubroutineDialogLogic(SubroutineActions& actions, bool hasTarget)
    : m_actions(actions)
    , m_hasTarget(hasTarget)
{
}

std::vector<std::string> SubroutineDialogLogic::rows() const
{
    std::vector<std::string> rows;
    for (int k = 0; k < count(); ++k)
        rows.push_back(std::to_string(k + 1) + "\t" + m_actions.name(k) + "(" + m_actions.formalList(k) + ")");
    return rows;
}

void SubroutineDialogLogic::Click(int row)
{
    if (row < 0 || row >= count())
        return;
    m_selected = row == m_selected ? -1 : row;
}

void SubroutineDialogLogic::Select(int row)
{
    if (row >= 0 && row < count())
        m_selected = row;
}

bool SubroutineDialogLogic::enabled(SubroutineButton button) const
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
    case SubPaste: return true;
    case SubCopyAll: return count() > 0;
    case SubCopy:
    case SubCut:
    case SubPasteBefore: return m_selected >= 0;
    }
    return false;
}

bool SubroutineDialogLogic::Key(SubroutineKey key, bool ctrl)
{
    if (key == SubroutineKey::Other)
        return false;
    const int d = key == SubroutineKey::Up ? -1 : +1;
    if (ctrl) {
        Move(d);
        return true;
    }
    // At either end the selection stays put, yet the key still counts as handled; with nothing
    // selected an arrow does not pick a row.
    if (m_selected >= 0 && m_selected + d >= 0 && m_selected + d < count())
        m_selected += d;
    return true;
}

void SubroutineDialogLogic::New()
{
    m_windowToOpen = -2;
    Close(false);
}

void SubroutineDialogLogic::InsertBefore()
{
    if (m_selected < 0)
        return;
    // Values from -3 down mean insertion before a row, clear of the -2 that New uses: row 0 gives
    // -3 and row 4 gives -7.
    m_windowToOpen = -(m_selected + 3);
    Close(false);
}

void SubroutineDialogLogic::Edit()
{
    if (m_selected < 0)
        return;
    m_windowToOpen = m_selected;
    Close(false);
}

void SubroutineDialogLogic::Delete()
{
    // The target is compared before Remove, while k still numbers the same subroutine.
    const int k = m_selected;
    if (k < 0)
        return;
    // The target window goes with its subroutine.
    if (m_hasTarget && m_actions.targetSubroutine() == k)
        m_hasTarget = false;
    m_actions.Remove(k);
    // Row k now holds the subroutine that followed; deleting the last row leaves nothing selected.
    m_selected = k < count() ? k : -1;
    m_changed = true;
}

void SubroutineDialogLogic::DeleteAll(bool confirmed)
{
    if (!confirmed || count() == 0)
        return;
    if (m_hasTarget && m_actions.targetSubroutine() >= 0)
        m_hasTarget = false;
    m_actions.Remove(-1);
    m_selected = -1;
    m_changed = true;
}

void SubroutineDialogLogic::Duplicate()
{
    if (m_selected < 0)
        return;
    m_actions.Duplicate(m_selected);
    ++m_selected;
    m_changed = true;
}

void SubroutineDialogLogic::Move(int d)
{
    const int k = m_selected;
    if (k < 0 || k + d < 0 || k + d >= count())
        return;
    m_actions.Swap(k, d);
    m_selected = k + d;
    m_changed = true;
}

void SubroutineDialogLogic::InsertReference()
{
    if (!m_hasTarget)
        return;
    Close(true);
}

void SubroutineDialogLogic::Cancel()
{
    Close(false);
}

void SubroutineDialogLogic::Copy(bool all)
{
    if (all ? count() > 0 : m_selected >= 0)
        m_actions.Copy(all ? -1 : m_selected);
}

void SubroutineDialogLogic::Cut()
{
    // Only what reached the clipboard goes.
    if (m_selected >= 0 && m_actions.Copy(m_selected))
        Delete();
}

void SubroutineDialogLogic::Paste(bool before)
{
    const std::optional<std::vector<CopiedSubroutine>> pasted = m_actions.ClipboardSubroutines();
    if (!pasted)
        return;
    // d is where the next new subroutine goes; it advances with an insertion, so new ones keep
    // their clipboard order.
    int d = before && m_selected >= 0 ? m_selected : count();
    int first = -1;
    PasteProtocol protocol;
    RegisterProgramStrings();
    auto pastedAt = [&first](int index) { first = first < 0 ? index : std::min(first, index); };
    for (CopiedSubroutine subroutine : *pasted) {
        // nameSpaces() is asked again for each subroutine, because those pasted before it have
        // changed the store.
        const IdentifierCheck check =
            ValidateIdentifier(subroutine.equation.name, SubroutineName, -1, m_actions.nameSpaces(),
                               platform::loadString(ids::FunctionNameSubject));
        const PasteProtocol::Step step =
            protocol.Next(check, count(), [&] { return m_actions.AskOverwrite(subroutine.equation.name); });
        // Stopping does not undo earlier pastes; the conflicts, selection and AfterPaste below
        // still cover them.
        if (step == PasteProtocol::Step::Stop)
            break;
        switch (step) {
        case PasteProtocol::Step::Insert:
            subroutine.equation.name = check.name;
            m_actions.InsertPasted(d, subroutine);
            pastedAt(d++);
            break;
        case PasteProtocol::Step::Replace: pastedAt(ReplaceWithPasted(check.position, subroutine, d)); break;
        case PasteProtocol::Step::Warn:
            m_actions.Warn(PasteProtocol::RefusalMessage(check, subroutine.equation.name));
            break;
        default: break;
        }
    }
    if (!protocol.conflicts().empty())
        m_actions.ShowConflicts(protocol.conflicts());
    if (first < 0)
        return;
    m_selected = first;
    m_actions.AfterPaste();
    m_changed = true;
}

int SubroutineDialogLogic::ReplaceWithPasted(int m, const CopiedSubroutine& subroutine, int& d)
{
    if (m_hasTarget && m_actions.targetSubroutine() == m)
        m_hasTarget = false;
    if (m_actions.ReplacePasted(m, subroutine))
        return m;
    // Subroutine m went with its window: the pasted one is new instead.
    const int at = m < d ? d - 1 : d++;
    // With m = 2 and d = 5 the removal pulled the paste position down, so the subroutine goes to 4
    // and d stays 5. With m = 3 and d = 1 it goes to 1 and d becomes 2.
    m_actions.InsertPasted(at, subroutine);
    return at;
}

void SubroutineDialogLogic::Close(bool insertReference)
{
    // Row 2 with changes gives 4 * 2 + 2 = 10. With no row selected the code lies between -4 and
    // -1, so its sign tells whether a row was selected.
    m_closingCode = 4 * m_selected + (insertReference ? 1 : 0) + (m_changed ? 2 : 0);
}

} // namespace program
