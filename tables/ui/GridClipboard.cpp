// Copy, cut, paste and clearing of cells.
#include "tables/ui/GridCtrl2.h"
#include "tables/ui/InPlaceEdit2.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace tables {

namespace {

// The plain text on the clipboard, up to its first zero byte; none without text.
std::optional<std::string> ClipboardText()
{
    // The clipboard keeps ownership of this data, so it is only read here and the text is copied
    // out.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return std::nullopt;
    // find gives npos when the text holds no zero byte, and min then keeps the whole length. For
    // the three bytes a, zero, b it gives 1, and only the a is left.
    std::string text = data->text().toStdString();
    text.resize(std::min(text.size(), text.find('\0')));
    return text;
}

} // namespace

// An empty selection and running out of memory while the text is built both come back as no text,
// and OnEditCopy then leaves the clipboard as it was. Without CopyTextCallback the source stays an
// empty function.
std::optional<std::string> CGridCtrl2::CopyTextFromGrid() const
{
    if (GetSelectedCount() == 0)
        return std::nullopt;
    CellTextSource source;
    if (CopyTextCallback)
        source = [this](int row, int col) { return CopyTextCallback(row, col, CallbackData); };
    try {
        return BuildCopyText(*m_model, GetSelectedCellRange(), source, CopySkipRules());
    } catch (const std::bad_alloc&) {
        return std::nullopt; // nothing goes on the clipboard
    }
}

void CGridCtrl2::RegisterCommands()
{
    OnCommand(
        command::Copy, [this] { OnEditCopy(); }, [this](frame::CCmdUI& ui) { ui.Enable(CanCopy()); });
    OnCommand(
        command::Cut, [this] { OnEditCut(); }, [this](frame::CCmdUI& ui) { ui.Enable(CanCut()); });
    OnCommand(
        command::Paste, [this] { OnEditPaste(); }, [this](frame::CCmdUI& ui) { ui.Enable(CanPaste()); });
    OnCommand(
        command::SelectAll, [this] { OnEditSelectAll(); }, [this](frame::CCmdUI& ui) { ui.Enable(CanSelectAll()); });
}

bool CGridCtrl2::CanCopy() const
{
    return GetSelectedCount() > 0;
}

bool CGridCtrl2::CanCut() const
{
    return !NoClearing && IsEditable() && GetSelectedCount() > 0;
}

bool CGridCtrl2::CanPaste() const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return IsValid(m_focusCell) && IsCellEditable(m_focusCell.row, m_focusCell.col) && data && data->hasText();
}

void CGridCtrl2::OnEditCopy()
{
    const std::optional<std::string> text = CopyTextFromGrid();
    if (!text)
        return;
    // The clipboard owns the data, so it stays there when the grid goes.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain"), QByteArray::fromStdString(*text));
    QGuiApplication::clipboard()->setMimeData(data);
}

void CGridCtrl2::OnEditCut()
{
    if (!IsEditable() || NoClearing)
        return;
    CallbackCounter = 0;
    // The text built here is only a test: a cut with nothing to copy ends before any cell is
    // cleared. OnEditCopy builds the text again for the clipboard and has to run before the
    // clearing, which would empty the cells it reads.
    if (!CopyTextFromGrid())
        return;
    OnEditCopy();
    ClearSelectedCells();
    CallbackCounter = 0;
}

void CGridCtrl2::OnEditSelectAll()
{
    SendMessageToParent(m_leftClickCell.row, m_leftClickCell.col, notify::ItemChanging);
    SelectAllCells();
    SendMessageToParent(m_focusCell.row, m_focusCell.col, notify::ItemChanged);
}

void CGridCtrl2::ClearSelectedCells()
{
    if (!IsEditable() || NoClearing)
        return;
    CallbackCounter = 0;
    // The owner may change the selection while it hears of each change.
    const std::vector<CCellID> cells(m_model->SelectedCells().begin(), m_model->SelectedCells().end());
    for (const CCellID& cell : cells)
        ClearCell(cell.row, cell.col, {});
    CallbackCounter = 0;
}

// In a grid of 10 rows and 4 columns, ClearCells(-1, 2, 50, 9) covers rows 0 to 9 of columns 2 and
// 3. A reversed range leaves the loops nothing to do.
void CGridCtrl2::ClearCells(int minRow, int minCol, int maxRow, int maxCol)
{
    // Only cells of the grid can change, however wide the range asked for.
    minRow = std::max(minRow, 0);
    minCol = std::max(minCol, 0);
    maxRow = std::min(maxRow, GetRowCount() - 1);
    maxCol = std::min(maxCol, GetColumnCount() - 1);
    for (int row = minRow; row <= maxRow; ++row)
        for (int col = minCol; col <= maxCol; ++col)
            ClearCell(row, col, {});
    Refresh();
}

// Writes any text, not just an empty one: PasteTextToGrid sends its fields through here too. The
// owner hears BeginLabelEdit before the write and EndLabelEdit after it; a negative answer to the
// first leaves the cell alone.
void CGridCtrl2::ClearCell(int row, int col, const std::string& text)
{
    if (!IsValid(row, col) || m_model->IsColumnReadOnly(col) || !IsCellEditable(row, col))
        return;
    if (SendMessageToParent(row, col, notify::BeginLabelEdit) < 0)
        return;
    const std::string old = CopyTextCallback ? GetCopyText(row, col) : GetItemText(row, col);
    if (text == old)
        return;
    const int autoFit = AutoFitMode;
    // AutoFitMode is 0 only while the text is written, and has its value back before the owner
    // hears of the change.
    AutoFitMode = 0;
    SetItemText(row, col, text);
    AutoFitMode = autoFit;
    const int answer = SendMessageToParent(row, col, notify::EndLabelEdit);
    // A negative answer refuses the edit and puts the old text back into the model; 0 keeps the
    // new text and redraws the cell; a positive answer leaves both text and drawing as they are.
    if (answer < 0)
        Guarded([&] { m_model->SetItemText(row, col, old); });
    else if (answer == 0)
        RedrawCell(row, col);
}

bool CGridCtrl2::PasteTextToGrid(int row, int col, const std::string& text, bool selectPasted)
{
    if (!IsValid(row, col) || !IsCellEditable(row, col))
        return false;
    std::vector<PasteField> fields;
    if (!Guarded([&] { fields = SplitPasteText(text, row, col, *m_model); }))
        return false;
    int maxRow = -1;
    int maxCol = -1;
    for (const PasteField& field : fields) {
        if (CellEditedCallback) {
            // In virtual mode the owner takes the text and fills the cell again.
            if (!m_model->IsColumnReadOnly(field.col) && IsCellEditable(field.row, field.col)) {
                CellEditedCallback(field.row, field.col, CallbackData, field.text.c_str());
                RedrawCell(field.row, field.col);
            }
        } else {
            // Without the callback a field takes the same route as a cleared cell, so read-only
            // cells are passed over and the owner can refuse the text.
            ClearCell(field.row, field.col, field.text);
        }
        SetCellSelected(field.row, field.col, false);
        maxRow = std::max(maxRow, field.row);
        maxCol = std::max(maxCol, field.col);
    }
    if (selectPasted) {
        // Fields at (2,1), (2,2) and (3,1) give maxRow 3 and maxCol 2, so the block from (2,1) to
        // (3,2) is selected, cells that refused their text included.
        SetSelectedRange(row, col, maxRow, maxCol, true, true);
    } else {
        ResetSelectedRange();
        Refresh();
    }
    return true;
}

void CGridCtrl2::OnEditPaste()
{
    const bool focused = hasFocus() || (m_editor && m_editor->hasFocus());
    if (!focused || !IsEditable())
        return;
    CallbackCounter = 0;
    const CCellRange selected = GetSelectedCellRange();
    // The corner of the selection comes before the focus cell, so a paste over a selected block
    // starts at its top left; the first non-fixed cell is the last resort.
    CCellID target = IsValid(selected) ? selected.TopLeft() : m_focusCell;
    if (!IsValid(target))
        target = GetTopLeftNonFixedCell();
    if (!IsValid(target))
        return;
    if (m_editing && m_editor) {
        // An open editor takes the clipboard into its own text: no cell is written here and
        // PasteDoneCallback is not called.
        m_editor->paste();
        return;
    }
    if (const std::optional<std::string> text = ClipboardText()) {
        PasteTextToGrid(target.row, target.col, *text, true);
        if (PasteDoneCallback)
            PasteDoneCallback(CallbackData);
    }
    // The flag is cleared even when the clipboard held no text to paste.
    if (OwnerBusyFlag && *OwnerBusyFlag)
        *OwnerBusyFlag = 0;
    CallbackCounter = 0;
    if (CallbackData)
        viewport()->repaint();
}

} // namespace tables
