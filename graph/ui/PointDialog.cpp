/*
 * Shows one point at a time: the logic object is first bound to a curve, a line vertex or a table
 * cell, then resolved and asked for the texts to display. Typed text arrives through the leave
 * checks and arrow keys through keyPressEvent, and both end in UpdateFields when a value was
 * taken. While a value is being applied m_busy is set, so that calls coming back into the dialog
 * neither hide it nor refill its edits halfway.
 */
#include "graph/ui/PointDialog.h"

#include "frame/ui/DialogTexts.h"
#include "frame/ui/EditDisable.h"
#include "frame/ui/FieldLeaving.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

namespace {

QString ToQString(const std::string& text)
{
    return QString::fromStdString(text);
}

namespace pointText {
enum : uint32_t {
    Caption = 0,
    Number,
    X,
    Y,
};
} // namespace pointText

const platform::StringEntry kPointEnglish[] = {
    {pointText::Caption, "Point number and coordinates"},
    {pointText::Number, "Point No.:"},
    {pointText::X, "X ="},
    {pointText::Y, "Y ="},
};

const frame::DialogTexts PointText(CPointDialog::kDialogId, kPointEnglish);

} // namespace

// The logic is built from a call to m_formats, so m_formats must stay declared before m_logic in
// the class.
CPointDialog::CPointDialog(PointDataRefresh& refresh, std::function<graph::PointNumberFormats()> formats,
                           QWidget* mainFrame)
    : QDialog(mainFrame, Qt::Tool)
    , m_refresh(refresh)
    , m_formats(std::move(formats))
    , m_logic(refresh, m_formats())
{
    setWindowTitle(PointText(pointText::Caption));
    setModal(false);
    // The dialog appears while the user works in the graph window and must not take the activation
    // from it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_numberEdit = new frame::CEditDisable(this);
    m_numberEdit->setObjectName("1128");
    m_xEdit = new frame::CEditDisable(this);
    m_xEdit->setObjectName("1020");
    m_yEdit = new frame::CEditDisable(this);
    m_yEdit->setObjectName("1021");
    m_countText = new QLabel(this);
    m_countText->setObjectName("1129");
    // The count text holds the focus while no edit has it, so that the keys
    // reach the dialog.
    m_countText->setFocusPolicy(Qt::ClickFocus);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(PointText(pointText::Number), this), 0, 0);
    grid->addWidget(m_numberEdit, 0, 1);
    grid->addWidget(m_countText, 0, 2);
    grid->addWidget(new QLabel(PointText(pointText::X), this), 1, 0);
    grid->addWidget(m_xEdit, 1, 1, 1, 2);
    grid->addWidget(new QLabel(PointText(pointText::Y), this), 2, 0);
    grid->addWidget(m_yEdit, 2, 1, 1, 2);
    // The filter lets the dialog see when an edit takes the focus, which marks a coordinate as
    // typed.
    for (frame::CEditDisable* edit : {m_numberEdit, m_xEdit, m_yEdit})
        edit->installEventFilter(this);
    frame::CheckWhenLeft(*m_numberEdit, [this] { return OnNumberEdited(); });
    frame::CheckWhenLeft(*m_xEdit, [this] { return OnCoordinateEdited(true); });
    frame::CheckWhenLeft(*m_yEdit, [this] { return OnCoordinateEdited(false); });
    move(400, 22);
    hide();
}

void CPointDialog::ShowCurrentCurve(PointDialogGraph& graph)
{
    m_logic.BindCurve(graph);
    UpdateFields();
}

// The visible limits are computed for the line just bound, so the binding comes first. Without a
// screen a size of 1600 by 1000 pixels stands in.
void CPointDialog::ShowVertex(PointDialogGraph& graph, FreeLineVertices& line)
{
    m_logic.BindVertex(graph, line);
    const QSize screen = this->screen() ? this->screen()->size() : QSize(1600, 1000);
    m_logic.ComputeVisibleLimits(screen.width(), screen.height());
    UpdateFields();
}

// Applies one table cell through the same logic as a typed coordinate, but with an empty text,
// since nothing comes from the dialog's edits. A cell that cannot be resolved gives code 1 without
// a message, and the dialog goes back to the current curve.
PointDialogPort::CellResult CPointDialog::EditTableCell(PointDialogGraph& graph, PointTableCells& table, int32_t item,
                                                        int32_t dataIndex, bool xColumn)
{
    m_logic.BindTableCell(graph, table, item, dataIndex);
    if (!m_logic.Resolve()) {
        m_logic.BindCurve(graph);
        return {1, {}};
    }
    // Without the flag a GraphChanged call during the change would hide the dialog and unbind the
    // logic in the middle of it.
    m_busy = true;
    if (xColumn)
        m_logic.ApplyX({}, false);
    else
        m_logic.ApplyY({}, false);
    m_busy = false;
    // Copied out before the logic is bound anew below.
    const CellResult result{m_logic.readResult(), m_logic.readMessage()};
    // The table binds the dialog for this one cell. A table of the plotted
    // points made that point the graph's current one, which the dialog shows
    // afterwards; a table of all data points the dialog alone at it.
    if (table.selectsEditedPoint())
        m_logic.BindCurve(graph);
    else
        m_logic.LeaveTableCell();
    if (!table.bindsEditedCells() && result.code == 0 && isVisible())
        UpdateFields();
    return result;
}

void CPointDialog::EndTablePaste()
{
    m_refresh.FinishDeferredChanges();
}

void CPointDialog::HideFor(PointDialogGraph& graph)
{
    if (m_logic.graph() != &graph)
        return;
    // Hiding needs the bound graph to take its marker away, so the logic is unbound only
    // afterwards.
    HideDialog();
    m_logic.Unbind();
}

void CPointDialog::GraphChanged(PointDialogGraph& graph)
{
    // A value being applied shows its point again once every graph followed.
    if (!m_busy)
        HideFor(graph);
}

void CPointDialog::ShowAgain(PointDialogGraph& graph)
{
    if (isVisible() && m_logic.graph() == &graph && !m_busy)
        UpdateFields();
}

void CPointDialog::TakeTypedValue()
{
    if (m_busy)
        return;
    // An edit left when the dialog lost the activation (and hid) waits for
    // its check until the press that took the activation has been delivered:
    // it is taken before that press acts.
    frame::LeavingCheck::RunPendingIn(*this);
    if (!isVisible())
        return;
    // At most one edit is taken, in the order number, X, Y. When it is accepted, UpdateFields
    // rewrites all three edits and so drops text still waiting in the others.
    if (m_numberEdit->isModified())
        OnNumberEdited();
    else if (m_xEdit->isModified())
        OnCoordinateEdited(true);
    else if (m_yEdit->isModified())
        OnCoordinateEdited(false);
}

// The logic stays bound here; only HideFor unbinds it as well.
void CPointDialog::HideDialog()
{
    if (PointDialogGraph* graph = m_logic.graph()) {
        graph->HidePointMarker();
        graph->ClearLegendSelection();
    }
    hide();
}

void CPointDialog::SetEditText(frame::CEditDisable& edit, const std::string& text)
{
    edit.setText(ToQString(text));
    // The modified flag means that the user typed something, so text set by the program must leave
    // it cleared or the leave checks would apply it as input.
    edit.setModified(false);
}

void CPointDialog::UpdateFields()
{
    // Fetched on each update, so a changed project format shows the next time a point is
    // displayed.
    m_logic.SetNumberFormats(m_formats());
    if (!m_logic.Resolve()) {
        hide();
        return;
    }
    // Kept as the texts that RestoreEdit puts back after a refused value.
    m_shown = m_logic.Fields();
    setWindowTitle(ToQString(m_shown.title));
    m_countText->setText(ToQString(m_shown.count));
    SetEditText(*m_numberEdit, m_shown.number);
    SetEditText(*m_xEdit, m_shown.x);
    SetEditText(*m_yEdit, m_shown.y);
    m_xEdit->SetReadOnlyFlag(m_shown.xReadOnly);
    m_yEdit->SetReadOnlyFlag(m_shown.yReadOnly);
    if (const std::optional<PixelPoint> at = m_logic.MarkerPoint())
        m_logic.graph()->ShowPointMarker(*at, true);
    if (!isVisible())
        show();
}

// The text is restored before the focus moves, so the edit is already unmodified when it is left
// and its check passes without refusing again.
void CPointDialog::RestoreEdit(frame::CEditDisable& edit)
{
    const std::string& text = &edit == m_numberEdit ? m_shown.number : &edit == m_xEdit ? m_shown.x : m_shown.y;
    SetEditText(edit, text);
    m_countText->setFocus();
}

bool CPointDialog::OnNumberEdited()
{
    // True means that nothing stands against leaving the edit: it was not changed, or a value is
    // already being applied.
    if (m_busy || !m_numberEdit->isModified())
        return true;
    m_busy = true;
    const bool taken = m_logic.TypeNumber(m_numberEdit->text().toStdString());
    if (taken)
        UpdateFields();
    else
        RestoreEdit(*m_numberEdit);
    m_busy = false;
    return taken;
}

bool CPointDialog::OnCoordinateEdited(bool xAxis)
{
    frame::CEditDisable& edit = xAxis ? *m_xEdit : *m_yEdit;
    if (m_busy || !edit.isModified())
        return true;
    m_busy = true;
    // Tells the logic whether the user entered this edit since its last value, and is used up by
    // one value. Focus on X and typing 2.5 calls ApplyX with true; a second value typed without
    // leaving the edit passes false.
    bool& typed = xAxis ? m_xTyped : m_yTyped;
    const std::string text = edit.text().toStdString();
    const bool applied = xAxis ? m_logic.ApplyX(text, typed) : m_logic.ApplyY(text, typed);
    typed = false;
    if (applied)
        UpdateFields();
    else
        RestoreEdit(edit);
    m_busy = false;
    return applied;
}

bool CPointDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // An edit that takes the focus ends a drag from the keyboard.
        m_logic.EndKeyboardDrag();
        if (watched == m_xEdit)
            m_xTyped = true;
        else if (watched == m_yEdit)
            m_yTyped = true;
    }
    return QDialog::eventFilter(watched, event);
}

void CPointDialog::mousePressEvent(QMouseEvent* event)
{
    // A click beside the edits takes the focus from them, so the arrow keys step through the
    // points again.
    QDialog::mousePressEvent(event);
    m_countText->setFocus();
}

void CPointDialog::keyPressEvent(QKeyEvent* event)
{
    const QWidget* focus = QApplication::focusWidget();
    // While an edit has the focus, keys it did not use get only the standard dialog handling and
    // never step or nudge.
    if (focus == m_numberEdit || focus == m_xEdit || focus == m_yEdit) {
        QDialog::keyPressEvent(event);
        return;
    }
    // The keys wait while the mouse drags a vertex handle.
    if (m_logic.mouseDragsVertex())
        return;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    bool changed = false;
    switch (event->key()) {
    case Qt::Key_Control:
        // Holding Ctrl starts one drag; its repeated key events must not start another.
        if (!event->isAutoRepeat() && !m_logic.keyboardDrag())
            m_logic.BeginKeyboardDrag();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int direction = event->key() == Qt::Key_Left ? -1 : 1;
        if (ctrl) {
            changed = Nudge([&] { return m_logic.NudgeX(direction); });
        } else {
            m_logic.Step(direction < 0 ? graph::PointStep::Previous : graph::PointStep::Next);
            changed = true;
        }
        break;
    }
    case Qt::Key_Home:
        m_logic.Step(graph::PointStep::First);
        changed = true;
        break;
    case Qt::Key_End:
        m_logic.Step(graph::PointStep::Last);
        changed = true;
        break;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const bool down = event->key() == Qt::Key_Down;
        // Down selects the adjacent curve with true and Up with false. With Ctrl the Y value is
        // nudged instead, by -1 for Down and 1 for Up.
        changed = ctrl ? Nudge([&] { return m_logic.NudgeY(down ? -1 : 1); }) : m_logic.SelectAdjacentCurve(down);
        break;
    }
    case Qt::Key_C:
    case Qt::Key_X:
        // Once per press: the copy or cut of the curve whose point is shown,
        // or of the line whose vertex is shown.
        if (!ctrl || event->isAutoRepeat() || !m_logic.graph()) {
            QDialog::keyPressEvent(event);
            return;
        }
        // A cut takes the line as the keys left it.
        if (event->key() == Qt::Key_X)
            m_logic.EndKeyboardDrag();
        if (m_logic.vertexMode())
            m_logic.graph()->CopyCurrentLine(event->key() == Qt::Key_X);
        else
            m_logic.graph()->CopyCurrentCurve(event->key() == Qt::Key_X);
        // A copy leaves the shown point as it was, while after a cut it must be resolved again,
        // which hides the dialog if that fails.
        changed = event->key() == Qt::Key_X;
        break;
    // Handled here and not by QDialog, so that the marker and the legend selection go too.
    case Qt::Key_Escape: HideDialog(); return;
    default: QDialog::keyPressEvent(event); return;
    }
    if (changed)
        UpdateFields();
}

void CPointDialog::keyReleaseEvent(QKeyEvent* event)
{
    // Auto-repeat also sends release events, which would end the drag while Ctrl is still held.
    if (event->key() == Qt::Key_Control && !event->isAutoRepeat())
        m_logic.EndKeyboardDrag();
    QDialog::keyReleaseEvent(event);
}

void CPointDialog::hideEvent(QHideEvent* event)
{
    // Runs however the dialog gets hidden, so callers of hide need not end the drag themselves.
    m_logic.EndKeyboardDrag();
    QDialog::hideEvent(event);
}

// Guards the change as for typed values; the result tells keyPressEvent whether the fields need an
// update.
bool CPointDialog::Nudge(const std::function<bool()>& nudge)
{
    m_busy = true;
    const bool applied = nudge();
    m_busy = false;
    return applied;
}

void CPointDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow()) {
        m_logic.Activated();
        return;
    }
    // Deactivated towards the main frame or one of its windows: the dialog
    // goes until a point is chosen again.
    const QWidget* active = QApplication::activeWindow();
    // A click into the main frame hides the dialog. Switching to another application leaves no
    // active window here, so the dialog stays, as it does while a value is being applied.
    const bool hides = !m_busy && active && parentWidget() && active->window() == parentWidget()->window();
    m_logic.Deactivated(hides);
    if (hides)
        hide();
}
