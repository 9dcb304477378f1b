/*
 * Shows a program's text in an editor over the document's buffer, with a status line beneath, and
 * turns input into calls on the document. Commands go to the editor first and then to the general
 * view. Wheel steps change the document's font size, which the view reads back when it sets its
 * own font, and error lines are likewise read from the document when they are to be shown. A
 * middle press or context menu request first ends a pending break mark and does nothing else in
 * that case.
 */
#include "program/ui/ProgramView.h"

#include "core/WindowState.h"
#include "frame/CommandIds.h"
#include "frame/DialogStrings.h"
#include "frame/MessageBoxes.h"
#include "frame/TextLineLimit.h"
#include "frame/ui/ColoredStatusBarCtrl.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/TextBuffer.h"
#include "frame/ui/TextById.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"
#include "program/EditorFont.h"
#include "program/ProgramMenuEntries.h"
#include "program/ProgramStrings.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramDocHost.h"

#include <QMenu>
#include <QMouseEvent>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

// One notch of the wheel.
constexpr int kWheelNotch = 120;

} // namespace

CProgramEdit::CProgramEdit(CProgramDoc& document, QWidget* parent)
    : CTextEditView(document.buffer(), parent)
    , m_doc(document)
{
}

void CProgramEdit::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (!(event->modifiers() & Qt::ControlModifier)) {
        CTextEditView::wheelEvent(event);
        return;
    }
    // Whole notches count: a delta of 240 gives 2 steps and -120 gives -1. A smaller delta changes
    // nothing and is not added up, yet the event is still accepted so the text does not scroll.
    if (std::abs(delta) >= kWheelNotch)
        m_doc.SetEditorFont(delta / kWheelNotch);
    event->accept();
}

void CProgramEdit::mousePressEvent(QMouseEvent* event)
{
    // The right button's press comes back as the context menu request.
    if (event->button() == Qt::MiddleButton && ConsumeBreakMark()) {
        event->accept();
        return;
    }
    CTextEditView::mousePressEvent(event);
}

bool CProgramEdit::ConsumeBreakMark()
{
    int32_t* mark = m_doc.host().parts().windows.breakShown();
    if (!mark || *mark == 0)
        return false;
    *mark = 0;
    if (frame::CMainFrame* mainFrame = m_doc.host().mainFrame())
        mainFrame->SyncTimeSlider();
    return true;
}

CProgramView::CProgramView(CProgramDoc& document)
    : CView(document)
    , m_edit(new CProgramEdit(document, this))
    , m_statusBar(new frame::CColoredStatusBarCtrl(this))
{
    frame::RegisterDialogStrings();
    m_font.setFamily(QStringLiteral("Courier"));
    m_font.setStyleHint(QFont::TypeWriter);
    m_font.setFixedPitch(true);
    m_font.setWeight(QFont::Normal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit);
    layout->addWidget(m_statusBar);
    m_statusBar->setVisible(document.m_viewData.statusBar != 0);
    // Focus given to the view lands in the editor, so typing works without a click.
    setFocusProxy(m_edit);
    m_edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_edit, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { OnContextMenu(at); });
}

CProgramDoc& CProgramView::document() const
{
    return static_cast<CProgramDoc&>(*GetDocument());
}

void CProgramView::OnInitialUpdate()
{
    document().SetEditorFont(0);
    document().buffer().setLineTooLongHandler([this] { WarnLineTooLong(); });
    document().OnRefreshErrorPosition();
}

void CProgramView::OnActivateView(bool active)
{
    document().OnViewActivated(active);
    if (!active)
        return;
    // Warnings of the buffer go to this window.
    document().buffer().setLineTooLongHandler([this] { WarnLineTooLong(); });
    document().ShowFontSizeInMenu();
}

std::vector<int> CProgramView::ProgrammingMenuEntries() const
{
    return program::ProgramPopupEntries(document().isFormula(), document().host().anyCurveWaiting());
}

bool CProgramView::OnCmdMsg(int id)
{
    // The order matters: a command the editor handles does not reach the general view.
    // OnUpdateCmdUI keeps the same order, so the state shown for a command comes from the part
    // that would run it.
    return m_edit->OnCmdMsg(id) || CView::OnCmdMsg(id);
}

bool CProgramView::OnUpdateCmdUI(frame::CCmdUI& ui)
{
    return m_edit->OnUpdateCmdUI(ui) || CView::OnUpdateCmdUI(ui);
}

void CProgramView::WarnLineTooLong()
{
    frame::ShowMessageBox(
        platform::languageStrings().get(), parentWidget(),
        platform::formatText(platform::loadString(frame::ids::LineTooLong), {static_cast<int>(frame::kMaxLineLength)}),
        nullptr, platform::mb::Ok | platform::mb::IconExclamation);
}

void CProgramView::ShowErrorLines(bool show)
{
    QList<QTextEdit::ExtraSelection> selections;
    if (show) {
        const program::ErrorLines& lines = document().errorLines();
        // In order of precedence: a line takes the colour of the first that names it.
        const std::pair<int, QColor> marks[] = {{lines.compile, QColor(255, 204, 204)},
                                                {lines.runtime, QColor(128, 255, 255)},
                                                {lines.warning, QColor(255, 255, 128)}};
        std::vector<int> taken;
        for (const auto& [line, colour] : marks) {
            if (line < 0 || std::find(taken.begin(), taken.end(), line) != taken.end())
                continue;
            const QTextBlock block = m_edit->document()->findBlockByNumber(line);
            // The line may lie past the end of the text, in which case it is neither marked nor
            // counted as taken.
            if (!block.isValid())
                continue;
            taken.push_back(line);
            QTextEdit::ExtraSelection selection;
            selection.format.setBackground(colour);
            // The cursor selects nothing; this property spreads the background over the whole
            // line.
            selection.format.setProperty(QTextFormat::FullWidthSelection, true);
            selection.cursor = QTextCursor(block);
            selections.push_back(selection);
        }
        const int first = program::FirstErrorLine(lines);
        const QTextBlock block = m_edit->document()->findBlockByNumber(first);
        if (first >= 0 && block.isValid()) {
            m_edit->setTextCursor(QTextCursor(block));
            m_edit->ensureCursorVisible();
        }
    }
    // Set in both cases: with `show` false the list is empty, which removes the earlier marks.
    m_edit->setExtraSelections(selections);
}

void CProgramView::ShowEditorFont()
{
    // The font size is kept by the document but turned into pixels here, as the resolution belongs
    // to the widget's screen.
    m_font.setPixelSize(program::FontPixelHeight(document().fontSize(), logicalDpiY()));
    m_edit->setFont(m_font);
}

int CProgramView::caretColumn() const
{
    return m_edit->textCursor().positionInBlock();
}

void CProgramView::InsertAtCaret(const std::string& text, int caretColumn)
{
    m_edit->InsertAtCaret(QString::fromStdString(text));
    QTextCursor cursor = m_edit->textCursor();
    // A block's length counts its separator, so length less 1 is the end of the line: in a line of
    // 10 characters a column of 50 becomes 10 and -3 becomes 0. The column refers to the line the
    // caret is on after the insertion.
    cursor.setPosition(cursor.block().position() + std::clamp(caretColumn, 0, cursor.block().length() - 1));
    m_edit->setTextCursor(cursor);
    m_edit->setFocus();
}

void CProgramView::OnContextMenu(const QPoint& position)
{
    frame::CMainFrame* mainFrame = dynamic_cast<frame::CMainFrame*>(window());
    if (!mainFrame || m_edit->ConsumeBreakMark())
        return;
    // The menu acts on this view, so the view's activation work runs before the entries are built.
    OnActivateView(true);
    const std::vector<int> entries =
        program::ProgramContextMenuEntries(document().isFormula(), document().host().anyCurveWaiting());
    // Not a child of the view: a command of the menu may close this window
    // (its subroutine deleted or replaced) while the menu still runs.
    QMenu menu;
    QList<QAction*> actions;
    for (int id : entries) {
        if (id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = mainFrame->action(id);
        if (!action)
            continue;
        actions.push_back(action);
        // This entry needs its own wording, so it becomes a separate menu item that triggers the
        // shared action.
        if (id == cmd::UpdateFormulaCurves)
            menu.addAction(frame::TextById(program::ids::UpdateCurvesEntry), action, &QAction::trigger);
        else
            menu.addAction(action);
    }
    mainFrame->UpdateCommandUI(actions);
    menu.exec(m_edit->viewport()->mapToGlobal(position));
}

void ShowStatusBarSetting(CProgramDoc& document)
{
    for (frame::CView* view : document.GetViews())
        if (auto* programView = dynamic_cast<CProgramView*>(view))
            programView->statusBar().setVisible(document.m_viewData.statusBar != 0);
}
