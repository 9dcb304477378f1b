/*
 * Binds six commands of a target to the dialogs held in WorkspaceDialogs and runs them. The
 * handlers look each dialog up when called and pass it the active document or the additional times
 * where it takes them. The formula list first needs a graph window. The subroutine list does more:
 * its result code is split, and the editor's document is changed only if it is still the active
 * one once the dialog has closed.
 */
#include "frame/WorkspaceCommands.h"

#include <mutex>

#include "core/FormulaData.h"
#include "frame/CallSkeleton.h"
#include "frame/CmdTarget.h"
#include "frame/CommandIds.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

namespace frame {

namespace {

constexpr uint32_t kFormulaNeedsGraph = 2218;

void RegisterWorkspaceStrings()
{
    static const platform::StringEntry strings[] = {
        {kFormulaNeedsGraph,
         "In order to create a new formula, at least one graph window must exist (each formula "
         "belongs to a particular graph)."},
    };
    static std::once_flag once;
    // The flag lets further WorkspaceCommands objects be built without adding the table again; the
    // table is static, so the lambda needs no capture.
    std::call_once(once, [] { platform::addBuiltInStrings(strings); });
}

// A command whose dialog is registered: the handler runs it, the update
// handler enables the command only then.
template <typename Dialog>
void RegisterDialogCommand(CCmdTarget& target, int id, const Dialog& dialog, std::function<void()> handler)
{
    // The dialog is captured by reference and tested at each call, so one set or cleared after
    // registration takes effect at once. It must therefore outlive the target's handlers.
    target.OnCommand(
        id,
        [&dialog, handler = std::move(handler)] {
            if (dialog)
                handler();
        },
        [&dialog](CCmdUI& ui) { ui.Enable(static_cast<bool>(dialog)); });
}

} // namespace

SubroutineListResult SplitSubroutineListResult(int code)
{
    SubroutineListResult result;
    // Negative codes mean no selection and need their own case, because division rounds towards
    // zero: -3 gives selected -1 and closing 1, where -3 / 4 would give 0. Code 11 gives selected
    // 2 and closing 3, an insertion after changes.
    result.selected = code < 0 ? -1 : code / 4;
    result.closing = code - 4 * result.selected;
    return result;
}

WorkspaceCommands::WorkspaceCommands(const WorkspaceDialogs& dialogs, const Subroutines& subroutines,
                                     AdditionalTimes& times, Frame frame)
    : m_dialogs(dialogs)
    , m_subroutines(subroutines)
    , m_times(times)
    , m_frame(std::move(frame))
{
    RegisterWorkspaceStrings();
}

void WorkspaceCommands::Register(CCmdTarget& target)
{
    RegisterDialogCommand(target, cmd::FreeCurves, m_dialogs.freeCurves, [this] { OnFreeCurves(); });
    RegisterDialogCommand(target, cmd::Formulas, m_dialogs.formulaList, [this] { OnFormulas(); });
    RegisterDialogCommand(target, cmd::GlobalParameters, m_dialogs.globalParameters, [this] { OnGlobalParameters(); });
    RegisterDialogCommand(target, cmd::Subroutines, m_dialogs.subroutines, [this] { OnSubroutines(); });
    RegisterDialogCommand(target, cmd::Arrays, m_dialogs.arrays, [this] { OnArrays(); });
    RegisterDialogCommand(target, cmd::AdditionalTimes, m_dialogs.additionalTimes, [this] { OnAdditionalTimes(); });
}

ProgramDocumentPort* WorkspaceCommands::activeDocument() const
{
    return m_frame.activeProgramDocument ? m_frame.activeProgramDocument() : nullptr;
}

void WorkspaceCommands::OnFreeCurves()
{
    if (m_dialogs.freeCurves)
        m_dialogs.freeCurves();
}

void WorkspaceCommands::OnFormulas()
{
    if (!m_dialogs.formulaList)
        return;
    // A frame without a count function is treated as having no graph window.
    if (!m_frame.graphViewCount || m_frame.graphViewCount() <= 0) {
        platform::MessageBoxRequest request;
        request.owner = m_frame.owner ? m_frame.owner() : nullptr;
        request.text = platform::loadString(kFormulaNeedsGraph);
        request.type = platform::mb::Ok | platform::mb::IconInformation;
        platform::showProgramMessageBox(std::move(request));
        return;
    }
    m_dialogs.formulaList();
}

void WorkspaceCommands::OnGlobalParameters()
{
    if (m_dialogs.globalParameters)
        m_dialogs.globalParameters(activeDocument());
}

void WorkspaceCommands::OnArrays()
{
    if (m_dialogs.arrays)
        m_dialogs.arrays(activeDocument());
}

void WorkspaceCommands::OnAdditionalTimes()
{
    if (m_dialogs.additionalTimes)
        m_dialogs.additionalTimes(m_times);
}

void WorkspaceCommands::OnSubroutines()
{
    if (!m_dialogs.subroutines)
        return;
    ProgramDocumentPort* document = activeDocument();
    // The dialog may change the selected curve of the formula's graph.
    const int curve = document && document->isFormula() ? document->selectedCurve() : 0;
    const SubroutineListResult result = SplitSubroutineListResult(m_dialogs.subroutines(document));
    // Asked again because the active window can change while the dialog runs. The earlier pointer
    // is only compared until both are known to be equal, and from there on document is not null.
    ProgramDocumentPort* active = activeDocument();
    if (!active)
        return;
    // With another document active, that one is brought forward and nothing is inserted or marked
    // in either.
    if (active != document) {
        active->ActivateFrame();
        return;
    }
    if (document->isFormula())
        document->setSelectedCurve(curve);
    if (result.subroutinesChanged())
        document->MarkChangedSinceCompile();
    const int k = result.selected;
    // The index is checked against the list as it stands after the dialog, which may have changed
    // it; -1 for no selection ends here too.
    if (k >= 0 && k < m_subroutines.Count() && result.insertReference()) {
        const size_t index = static_cast<size_t>(k);
        const CallSkeleton skeleton =
            BuildCallSkeleton(m_subroutines.equations[index].name, m_subroutines.arguments[index]);
        document->InsertAtCaret(skeleton.text, CaretColumnAfter(skeleton, document->caretColumn()));
    }
    // Also reached when nothing was inserted, so the editor regains the focus however the dialog
    // was closed.
    document->FocusFrame();
}

} // namespace frame
