/*
 * Changes the project's subroutines on behalf of a caller: removing, duplicating, swapping,
 * copying and pasting them. A subroutine is one index across the parallel lists of the store
 * (texts, equations, arguments, codes, editor states, views), so a change of order or number
 * shifts what an index means. New entries are built as a NewSubroutine, inserted and compiled by
 * themselves; the programs depending on them are compiled in a separate step afterwards, which
 * Duplicate takes itself and a paste takes through AfterPaste. The curve updates may be absent,
 * and the code that reaches them checks for that.
 */
#include "program/ui/StoreSubroutineActions.h"

#include "core/AppSettings.h"
#include "core/CurveUpdates.h"
#include "core/FormulaProject.h"
#include "core/FormulaWorkspace.h"
#include "core/UniqueIdentifier.h"
#include "formula/Compiler.h"
#include "graph/ui/GraphView.h"
#include "program/ProgramStrings.h"
#include "program/SubroutineStore.h"
#include "program/WorkspaceNames.h"
#include "program/ui/OverwritePromptDlg.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramFrame.h"
#include "program/ui/ProgramTextState.h"
#include "program/ui/ProgramWindows.h"

#include "core/ClipboardError.h"
#include "core/ClipboardFormats.h"
#include "frame/MessageBoxes.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <algorithm>

// The target is kept as its frame, so a document without a window at this moment counts as no
// target.
StoreSubroutineActions::StoreSubroutineActions(ProgramWindows& windows, CProgramDoc* target)
    : m_windows(windows)
    , m_target(target ? windows.frameOf(*target) : nullptr)
{
}

CProgramDoc* StoreSubroutineActions::target() const
{
    return m_target ? &m_target->document() : nullptr;
}

Subroutines& StoreSubroutineActions::subroutines() const
{
    return m_windows.parts().workspace.subroutines();
}

int StoreSubroutineActions::count() const
{
    return subroutines().Count();
}

std::string StoreSubroutineActions::name(int k) const
{
    // The index is used as it comes: k must lie from 0 to count() - 1, here and in the other
    // methods taking a subroutine, except that Copy accepts a negative one.
    return subroutines().equations[static_cast<size_t>(k)].name;
}

std::string StoreSubroutineActions::formalList(int k) const
{
    return subroutines().arguments[static_cast<size_t>(k)].formalList;
}

int StoreSubroutineActions::targetSubroutine() const
{
    const CProgramDoc* document = target();
    // -1 stands both for no target and for a target that is a formula.
    return document && !document->isFormula() ? document->m_subroutineIndex : -1;
}

void StoreSubroutineActions::Remove(int k)
{
    // The curve updates close the subroutine's window, take it out of the
    // store and compile every program against what is left.
    if (CurveUpdates* updates = m_windows.curveUpdates())
        updates->UpdateCurvesAfterProgramChange(false, k);
}

void StoreSubroutineActions::Duplicate(int k)
{
    Subroutines& s = subroutines();
    const size_t original = static_cast<size_t>(k);
    // The list below holds only views of names, so the name spaces stay in a local until the
    // unique name is made.
    const program::NameSpaces names = program::WorkspaceNames(m_windows.parts().workspace);
    std::vector<std::string_view> taken;
    for (const auto* list : {&names.subroutines, &names.globalParameters, &names.dllFunctions, &names.userArrays})
        taken.insert(taken.end(), list->begin(), list->end());

    program::NewSubroutine copy;
    // Everything is read from the original before the insertion, which changes the lists being
    // read.
    copy.text = s.texts[original];
    copy.equation = s.equations[original];
    // The copy's own array starts with the values the original's code left.
    formula::TakeLiveValues(copy.equation, s.codes[original].localValues);
    copy.equation.name = MakeUniqueIdentifier(s.equations[original].name, taken);
    copy.arguments = s.arguments[original];
    copy.view = m_windows.parts().settings.Settings(SettingCopy::Project).importOptions;
    // The copy's editor continues the original's undo history.
    if (original < s.editStates.size())
        if (auto text = std::dynamic_pointer_cast<ProgramTextState>(s.editStates[original]))
            copy.editState = text->CopyWithHistory(copy.text);
    // The copy goes right behind its original: duplicating 2 makes the copy 3, and the former 3
    // becomes 4. Programs name subroutines by index, hence the recompilation that follows.
    InsertCompiled(k + 1, std::move(copy));
    RecompileAfterChange();
}

void StoreSubroutineActions::InsertCompiled(int at, program::NewSubroutine subroutine)
{
    // A negative result means nothing was inserted; compiling would then hit whatever else stands
    // at that index.
    if (m_windows.subroutineStore().Insert(at, std::move(subroutine)) >= 0)
        Compile(at);
}

void StoreSubroutineActions::Compile(int k)
{
    Subroutines& s = subroutines();
    const size_t j = static_cast<size_t>(k);
    // The equation and the code are written in place in the store. Only this subroutine is
    // compiled, not the programs that call it.
    formula::CompileProgram(m_windows.parts().formulas, s.texts[j], &s.equations[j], &s.codes[j], nullptr, k, 0);
}

void StoreSubroutineActions::RecompileAfterChange()
{
    // Without curve updates no other program is compiled; the open program windows are only
    // refreshed.
    if (CurveUpdates* updates = m_windows.curveUpdates())
        updates->RecompileAfterSubroutineChange();
    else
        m_windows.RefreshProgramDocuments();
}

void StoreSubroutineActions::Swap(int k, int d)
{
    // d is an offset, not an index: k = 3 with d = -1 exchanges 3 and 2, and the formulas calling
    // either are then compiled again. When the store refuses the exchange, nothing further is
    // touched.
    const PRGVIEWDATA& defaults = m_windows.parts().settings.Settings(SettingCopy::Project).importOptions;
    if (!m_windows.subroutineStore().Swap(k, d, m_windows.parts().formulas, defaults))
        return;
    // The formulas that call either subroutine name it by its old index.
    for (int g = 0; CGraphView* graph = m_windows.graphAt(g); ++g)
        for (int f = 0; f < graph->curves().formulaCount(); ++f)
            if (program::CallsEither(graph->curves().formula(f).code, k, k + d))
                graph->formulas().CompileFormula(f);
    m_windows.RefreshProgramDocuments();
}

namespace {

QString SubroutinesMimeType()
{
    return QString::fromStdString(
        ClipboardMimeType(ClipboardFormatNames()[static_cast<size_t>(ClipboardFormat::Subroutines)]));
}

} // namespace

bool StoreSubroutineActions::Copy(int k)
{
    const Subroutines& s = subroutines();
    std::vector<program::CopiedSubroutine> copied;
    // A negative k copies all: with four subroutines -1 runs over 0 to 3, while 2 copies just 2.
    for (int j = k < 0 ? 0 : k; j < (k < 0 ? s.Count() : k + 1); ++j) {
        const size_t i = static_cast<size_t>(j);
        program::CopiedSubroutine copy{s.equations[i], s.texts[i], s.arguments[i]};
        // As in Duplicate, the copy takes the values its code holds now rather than those it was
        // defined with.
        formula::TakeLiveValues(copy.equation, s.codes[i].localValues);
        copied.push_back(std::move(copy));
    }
    const std::vector<uint8_t> block = program::WriteSubroutineBlock(copied);
    QClipboard* clipboard = QApplication::clipboard();
    if (clipboard) {
        auto* data = new QMimeData;
        data->setData(SubroutinesMimeType(),
                      QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size())));
        // The clipboard takes ownership of the data, so it is not deleted here.
        clipboard->setMimeData(data);
    }
    // Setting the data reports no failure, so the clipboard is read back: success means that it
    // now offers the format.
    if (!clipboard || !clipboard->mimeData() || !clipboard->mimeData()->hasFormat(SubroutinesMimeType())) {
        ShowClipboardError(m_owner, 1);
        return false;
    }
    return true;
}

std::optional<std::vector<program::CopiedSubroutine>> StoreSubroutineActions::ClipboardSubroutines()
{
    const QMimeData* data = QApplication::clipboard() ? QApplication::clipboard()->mimeData() : nullptr;
    if (!data || !data->hasFormat(SubroutinesMimeType()))
        return std::nullopt;
    // The span below only points into these bytes, so they are held in a local while the block is
    // read.
    const QByteArray bytes = data->data(SubroutinesMimeType());
    return program::ReadSubroutineBlock(
        std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())));
}

program::NameSpaces StoreSubroutineActions::nameSpaces() const
{
    const CProgramDoc* document = target();
    // With a target, its stored record is handed over too; Duplicate asks for the workspace's
    // names alone.
    return program::WorkspaceNames(m_windows.parts().workspace, document ? document->storedRecord() : nullptr);
}

void StoreSubroutineActions::InsertPasted(int at, const program::CopiedSubroutine& subroutine)
{
    // The name is taken unchanged, unlike in Duplicate, so clashes have to be settled before this
    // call. No undo history comes along either.
    program::NewSubroutine pasted;
    pasted.text = subroutine.text;
    pasted.equation = subroutine.equation;
    pasted.arguments = subroutine.arguments;
    pasted.view = m_windows.parts().settings.Settings(SettingCopy::Project).importOptions;
    InsertCompiled(at, std::move(pasted));
}

bool StoreSubroutineActions::ReplacePasted(int m, const program::CopiedSubroutine& subroutine)
{
    // Its window goes unsaved; a subroutine never stored goes with it.
    if (m_windows.subroutineDocument(m) && m_windows.closeSubroutineDocument(m))
        return false;
    // Reached only if the entry still exists. When closing its window took it away, the method has
    // returned false with nothing written, and m no longer stands for that subroutine.
    Subroutines& s = subroutines();
    const size_t j = static_cast<size_t>(m);
    // The lists of editor states and views can be shorter than the list of texts; they are filled
    // up first, as index j is written in both below.
    s.CompleteWindowStates(m_windows.parts().settings.Settings(SettingCopy::Project).importOptions);
    s.texts[j] = subroutine.text;
    s.equations[j] = subroutine.equation;
    s.arguments[j] = subroutine.arguments;
    // The old code and undo history belong to the replaced text, so both are dropped before the
    // new text is compiled.
    s.codes[j] = formula::OPDATA{};
    s.editStates[j] = nullptr;
    s.views[j] = m_windows.parts().settings.Settings(SettingCopy::Project).importOptions;
    // The default view is marked as belonging to subroutine m, with -1 for the graph and the
    // formula it does not have.
    s.views[j].subroutine = m;
    s.views[j].graph = s.views[j].formula = -1;
    Compile(m);
    return true;
}

void StoreSubroutineActions::AfterPaste()
{
    // InsertPasted and ReplacePasted compile just their own subroutine, so one call after the last
    // of them brings the dependent programs up to date.
    RecompileAfterChange();
}

int StoreSubroutineActions::AskOverwrite(const std::string& name)
{
    return RunOverwritePrompt(program::SubroutineName, name, m_owner);
}

void StoreSubroutineActions::Warn(const std::string& message)
{
    frame::ShowMessageBox(platform::languageStrings().get(), m_owner, message, nullptr,
                          platform::mb::Ok | platform::mb::IconExclamation);
}

void StoreSubroutineActions::ShowConflicts(const std::vector<program::IdentifierConflict>& conflicts)
{
    // Registered first, so that the message text can be loaded by its identifier on the next line.
    program::RegisterProgramStrings();
    ShowPastedConflicts(conflicts, platform::loadString(program::ids::PastedSubroutinesCoincide), m_owner);
}
