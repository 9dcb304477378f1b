// ProgramWindows: a document's window and editor, and what changed in a
// document shown in its windows and in the programming tools serving it.
#include "program/ui/ProgramWindows.h"

#include "frame/ui/ColoredStatusBarCtrl.h"
#include "frame/ui/MainFrame.h"
#include "graph/ui/FormulaToolsDlg.h"
#include "program/ProgramStrings.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramFrame.h"
#include "program/ui/ProgramView.h"

#include <QLineEdit>
#include <QMdiArea>

#include <algorithm>

namespace {

std::vector<CProgramView*> ViewsOf(const CProgramDoc& document)
{
    std::vector<CProgramView*> views;
    for (frame::CView* view : document.GetViews())
        if (auto* programView = dynamic_cast<CProgramView*>(view))
            views.push_back(programView);
    return views;
}

} // namespace

CProgramFrame* ProgramWindows::frameOf(const CProgramDoc& document) const
{
    // The frame holds the document's view. A frame being destroyed is one no
    // more when its view, and with it the document, goes.
    for (frame::CView* view : document.GetViews())
        if (auto* frame = dynamic_cast<CProgramFrame*>(view->parentWidget()))
            return frame;
    return nullptr;
}

CProgramView* ProgramWindows::viewOf(const CProgramDoc& document) const
{
    const std::vector<CProgramView*> views = ViewsOf(document);
    return views.empty() ? nullptr : views.front();
}

QWidget* ProgramWindows::windowOf(const CProgramDoc& document) const
{
    return frameOf(document);
}

void ProgramWindows::ActivateWindow(CProgramDoc& document)
{
    CProgramFrame* frame = frameOf(document);
    if (!m_mainFrame || !frame)
        return;
    if (frame->isMinimized())
        frame->showNormal();
    m_mainFrame->mdiArea().setActiveSubWindow(frame);
}

void ProgramWindows::CloseWindow(CProgramDoc& document)
{
    if (CProgramFrame* frame = frameOf(document))
        frame->close();
}

int ProgramWindows::caretColumn(const CProgramDoc& document) const
{
    const CProgramView* view = viewOf(document);
    return view ? view->caretColumn() : 0;
}

void ProgramWindows::InsertAtCaret(CProgramDoc& document, const std::string& text, int caretColumn)
{
    if (CProgramView* view = viewOf(document))
        view->InsertAtCaret(text, caretColumn);
}

void ProgramWindows::FocusEditor(CProgramDoc& document)
{
    if (CProgramView* view = viewOf(document))
        view->edit().setFocus();
}

void ProgramWindows::TitleChanged(CProgramDoc& document)
{
    CFormulaToolsDlg* tools = toolsServing(&document);
    if (!tools)
        return;
    tools->ShowTitle(document.GetTitle());
    if (document.m_isNew || document.edited())
        tools->ShowStatus({});
}

void ProgramWindows::StatusChanged(CProgramDoc& document)
{
    for (CProgramView* view : ViewsOf(document))
        view->statusBar().SetText(document.statusText());
    if (CFormulaToolsDlg* tools = toolsServing(&document))
        tools->ShowStatus(document.statusText());
}

void ProgramWindows::ErrorLinesChanged(CProgramDoc& document)
{
    // They show while the text is as compiled.
    for (CProgramView* view : ViewsOf(document))
        view->ShowErrorLines(!document.edited());
}

void ProgramWindows::EditorFontChanged(CProgramDoc& document)
{
    for (CProgramView* view : ViewsOf(document))
        view->ShowEditorFont();
}

void ProgramWindows::ArgumentSourceChanged(CProgramDoc& document)
{
    if (CFormulaToolsDlg* tools = toolsServing(&document))
        tools->UpdateArgumentSourceControls();
}

void ProgramWindows::XDatasetsChanged(CProgramDoc& document)
{
    if (CFormulaToolsDlg* tools = toolsServing(&document))
        tools->FollowXDatasets();
}

QWidget* ProgramWindows::ShowToolsForRefusal(CProgramDoc& document)
{
    // Shown anew, the tools window would resolve the range again: the values
    // typed and refused stay in the fields to be put right.
    const tools::ArgumentFields typed = document.argumentFields();
    CFormulaToolsDlg* tools = ShowToolsFor(document);
    if (!tools)
        return nullptr;
    document.argumentFields() = typed;
    tools->UpdateArgumentRangeFields();
    return tools;
}

void ProgramWindows::FocusArgumentFieldAtFault(CProgramDoc& document, uint32_t refusal, tools::ArgumentSource source)
{
    CFormulaToolsDlg* tools = toolsServing(&document);
    if (!tools)
        return;
    int field = CFormulaToolsDlg::MaximumEdit;
    if (refusal == program::ids::NoPoints)
        field = source == tools::ArgumentSource::AxisRange ? CFormulaToolsDlg::AxisPointsEdit
                                                           : CFormulaToolsDlg::SetCountEdit;
    else if (refusal == program::ids::MinimumEmpty)
        field = CFormulaToolsDlg::MinimumEdit;
    if (auto* edit = qobject_cast<QLineEdit*>(tools->control(field))) {
        // The tools owned the refusal's message, so the activation comes
        // back to them once it is answered, and with it the keyboard.
        edit->selectAll();
        edit->setFocus();
    }
}

ProgramDocHost::EmptyRangeFields ProgramWindows::emptyRangeFields(const CProgramDoc& document) const
{
    const CFormulaToolsDlg* shown = toolsServing(&document);
    auto empty = [&](int field) {
        const auto* edit = shown ? qobject_cast<const QLineEdit*>(shown->control(field)) : nullptr;
        return edit && edit->text().trimmed().isEmpty();
    };
    return {empty(CFormulaToolsDlg::MinimumEdit), empty(CFormulaToolsDlg::MaximumEdit)};
}

void ProgramWindows::DocumentGoing(CProgramDoc& document)
{
    // The tools window serves the document no longer.
    if (m_tools && m_tools->target() == static_cast<FormulaToolsTarget*>(&document)) {
        m_tools->BindToDocument(nullptr);
        m_tools->hide();
    }
    std::erase(m_documents, &document);
}
