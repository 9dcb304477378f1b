#pragma once
#include "frame/CmdTarget.h"
#include "tables/DrawTextFormat.h"
#include "tables/GridGeometry.h"
#include "tables/GridModel.h"
#include "tables/GridText.h"
#include "tables/ui/GridOwner.h"
#include "tables/ui/InPlaceEdit2.h"
#include "tables/ui/NumberGlyphs.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <new>
#include <optional>
#include <string>

class QPainter;
class QPrinter;

namespace tables {

struct GridPrintJob;

// The program's own grid: fixed (header) rows at the top and fixed columns
// at the left, scroll bars, mouse and keyboard selection, in-place editing,
// copy, cut and paste as tab-separated text, and printing. All non-fixed
// rows share one height and all non-fixed columns one width (CGridCtrl3
// sizes each). In virtual mode the owner keeps the data and fills the
// visible rows just before each paint. It answers its own commands (Copy,
// Cut, Paste, Select All, enabled as they can act), which its owner offers
// it first.
class CGridCtrl2 : public QAbstractScrollArea, public frame::CCmdTarget, private InPlaceEditOwner {
    Q_OBJECT

public:
    // Mouse modes.
    enum MouseMode {
        MOUSE_NOTHING = 0,
        MOUSE_SELECT_ALL = 1,
        MOUSE_SELECT_COL = 2,
        MOUSE_SELECT_ROW = 3,
        MOUSE_SELECT_CELLS = 4,
        MOUSE_OVER_ROW_DIVIDE = 6,
        MOUSE_SIZING_ROW = 7,
        MOUSE_OVER_COL_DIVIDE = 8,
        MOUSE_SIZING_COL = 9,
        MOUSE_PREPARE_EDIT = 10,
    };
    // The kinds of cell that share a format, margins and colours.
    enum CellKind { NormalCell, FixedRowCell, FixedColumnCell };
    struct KindStyle {
        int marginX;
        int marginY;
        QColor text;
        QColor background;
    };

    CGridCtrl2(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0, QWidget* parent = nullptr,
               std::pmr::memory_resource* memory = std::pmr::get_default_resource());
    ~CGridCtrl2() override;

    // Places the grid in `parent` over `rect` with control id `id` and shows it.
    virtual bool Create(const QRect& rect, QWidget* parent, int id);
    int GetDlgCtrlID() const { return m_id; }
    void SetOwner(GridOwner* owner) { m_owner = owner; }

    // Counts. The row and column setters return false when memory ran out;
    // the out-of-memory message has been shown then and nothing changed.
    int GetRowCount() const { return m_model->GetRowCount(); }
    int GetColumnCount() const { return m_model->GetColumnCount(); }
    int GetFixedRowCount() const { return m_model->GetFixedRowCount(); }
    int GetFixedColumnCount() const { return m_model->GetFixedColumnCount(); }
    bool SetRowCount(int rows);
    bool SetColumnCount(int cols);
    bool SetFixedRowCount(int fixedRows);
    bool SetFixedColumnCount(int fixedCols);
    void DeleteAllItems();

    // Sizes.
    int GetRowHeight(int row) const { return m_model->GetRowHeight(row); }
    int GetColumnWidth(int col) const { return m_model->GetColumnWidth(col); }
    bool SetRowHeight(int row, int height);
    bool SetColumnWidth(int col, int width);
    int GetFixedRowHeight() const { return m_model->GetFixedRowHeight(); }
    int GetFixedColumnWidth() const { return m_model->GetFixedColumnWidth(); }
    int GetVirtualWidth() const { return m_model->GetVirtualWidth(); }
    int GetVirtualHeight() const { return m_model->GetVirtualHeight(); }
    // The shared row height, fixed row height, column width and fixed column
    // width, taken as given.
    void SetUniformSizes(int rowHeight, int fixedRowHeight, int columnWidth, int fixedColumnWidth);

    // Cells.
    bool IsValid(int row, int col) const { return m_model->IsValid(row, col); }
    bool IsValid(const CCellID& cell) const { return m_model->IsValid(cell); }
    bool IsValid(const CCellRange& range) const { return m_model->IsValid(range); }
    std::string GetItemText(int row, int col) const { return m_model->GetItemText(row, col); }
    // 0 outside the grid, else 1 (CGridCtrl3: 2 when the column was widened and the grid repainted).
    virtual int SetItemText(int row, int col, const std::string& text);
    // Gives the text to CellEditedCallback, then stores it.
    virtual bool SetItemTextNotify(int row, int col, const std::string& text);
    // The owner's full text of a cell (CopyTextCallback), empty without it.
    std::string GetCopyText(int row, int col) const;
    bool IsCellEditable(int row, int col) const { return m_model->IsCellEditable(row, col); }
    bool IsEditable() const { return m_model->editable; }
    void SetEditable(bool editable) { m_model->editable = editable; }
    // One flag per column; columns past the end are not read-only.
    std::vector<unsigned>& ReadOnlyColumns() { return m_model->readOnlyColumns; }

    // Selection and focus.
    bool SetCellSelected(int row, int col, bool select);
    bool IsCellSelected(int row, int col) const { return m_model->IsCellSelected(row, col); }
    int GetSelectedCount() const { return m_model->GetSelectedCount(); }
    CCellRange GetSelectedCellRange() const { return m_model->GetSelectedCellRange(); }
    void SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, bool forceRepaint = false,
                          bool selectCells = true);
    void ResetSelectedRange();
    void SelectAllCells();
    CCellID SetFocusCell(int row, int col);
    CCellID GetFocusCell() const { return m_focusCell; }

    // Display.
    CCellID GetTopLeftNonFixedCell() const { return m_geometry.GetTopLeftNonFixedCell(); }
    CCellRange GetVisibleNonFixedCellRange() const { return m_geometry.GetVisibleNonFixedCellRange(); }
    bool GetCellRect(int row, int col, QRect& rect) const;
    CCellID GetCellFromPt(const QPoint& point, bool allowFixed = true) const;
    bool IsCellVisible(int row, int col) const;
    void EnsureVisible(int row, int col);
    void ResetScrollBars();
    bool RedrawCell(int row, int col);
    void InvalidateCellRect(int row, int col);
    void SetRedraw(bool allow, bool resetScrollBars = false);
    void SetAllowDraw(bool allow) { m_allowDraw = allow; }
    void Refresh();

    // Text measurement in the grid font with the cell kind's format and margins.
    QSize GetTextExtent(int row, int col, const QString& text, int minWidth) const;
    QSize MeasureCell(int row, int col, int minWidth) const;
    CellKind KindOf(int row, int col) const;
    unsigned GetTextFormat(int row, int col) const;
    const KindStyle& Style(CellKind kind) const { return m_styles[kind]; }
    KindStyle& Style(CellKind kind) { return m_styles[kind]; }
    const QFont& GridFont() const { return m_gridFont; }

    int SendMessageToParent(int row, int col, int code);

    // Clipboard and clearing.
    std::optional<std::string> CopyTextFromGrid() const;
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnEditSelectAll();
    bool CanCopy() const;
    bool CanCut() const;
    bool CanPaste() const;
    bool CanSelectAll() const { return EnableSelection; }
    void ClearSelectedCells();
    virtual void ClearCells(int minRow, int minCol, int maxRow, int maxCol);
    void ClearCell(int row, int col, const std::string& text);
    bool PasteTextToGrid(int row, int col, const std::string& text, bool selectPasted);

    // In-place editing.
    void OnEditCell(int row, int col, const QPoint& point, int firstChar);
    void OnEndEditCell(int row, int col, const std::string& text);
    void EndEditing();
    // Ends an edit that a press on the grid left, before the press acts.
    void EndLeftEdit();
    bool IsEditing() const { return m_editing; }
    // An edit is being ended by Enter or an arrow key: owners may read EditEndedByKey.
    void NoteKeyEndingEdit(int key) override;
    CInPlaceEdit2* InPlaceEditor() const { return m_editor; }

    // Printing: OnBeginPrinting returns the page count; pages are numbered from 1.
    int OnBeginPrinting(QPrinter& printer);
    void OnPrint(QPainter& painter, QPrinter& printer, int page);
    void OnEndPrinting();
    // Prints the printer's page range (all pages when none is set); false when
    // the printer could not be started.
    bool Print(QPrinter& printer);
    // Asks for a printer (a PDF file included) and prints.
    bool PrintWithDialog();
    // Shows the pages in a preview window, from which they can be printed.
    void PrintPreview();

    // Behaviour.
    int GridLines = GVL_BOTH;
    QColor GridBkColour{255, 255, 255};
    QColor GridLineColour{192, 192, 192};
    unsigned CellFormat = 0x8824;
    unsigned FixedRowFormat = 0x11;
    unsigned FixedColumnFormat = 0x8826;
    bool DoubleBuffer = true;
    bool FrameFocusCell = true;
    bool ListMode = false;
    bool SingleRowSelection = false;
    bool SingleColSelection = false;
    bool EnableSelection = true;
    bool FixedColumnSelection = true;
    bool FixedRowSelection = true;
    bool HandleTabKey = true;
    bool AllowRowResize = false;
    bool AllowColumnResize = true;
    bool AllowColumnHide = true;
    bool AllowRowHide = true;
    int ResizeCaptureRange = 3;
    int MouseWheelRows = 3;
    int AutoScrollInterval = 25;
    int AutoSizeStyle = 3;
    bool NoClearing = false;
    bool CtrlClickDeselects = false;
    bool PrintColours = true;
    // False when the owner reports a resize that ran out of memory itself,
    // in its own words: the grid then shows no message.
    bool ShowsOutOfMemory = true;

    // Owner callbacks and what they share.
    RowsFillCallbackFn RowsFillCallback = nullptr;
    RowsFillCallbackFn FixedColumnsFillCallback = nullptr;
    CellFillCallbackFn CellFillCallback = nullptr;
    CopyTextCallbackFn CopyTextCallback = nullptr;
    CellEditedCallbackFn CellEditedCallback = nullptr;
    PasteDoneCallbackFn PasteDoneCallback = nullptr;
    OwnerBusyCallbackFn OwnerBusyCallback = nullptr;
    void* CallbackData = nullptr;
    int* OwnerBusyFlag = nullptr;
    int CallbackCounter = 0;
    int AutoFitMode = 0;
    bool EditEndedByKey = false;

    const GridModel& Model() const { return *m_model; }

protected:
    CGridCtrl2(std::unique_ptr<GridModel> model, QWidget* parent);

    GridModel& MutableModel() { return *m_model; }
    GridGeometry& Geometry() { return m_geometry; }
    // Runs `change`; when memory runs out the out-of-memory message is shown
    // and false returned.
    template <class Change> bool Guarded(Change&& change)
    {
        try {
            change();
            return true;
        } catch (const std::bad_alloc&) {
            ReportOutOfMemory();
            return false;
        }
    }
    void ReportOutOfMemory();
    // What the copied text leaves out (CGridCtrl3: hidden columns and rows).
    virtual CopySkips CopySkipRules() const { return {}; }
    // The counts or sizes changed: geometry and scroll bars follow.
    void SizesChanged();
    // Draws one cell on screen, in the grid font the painter holds.
    void DrawCell(QPainter& painter, int row, int col, QRect rect);
    void DrawCellText(QPainter& painter, int row, int col, const QRect& rect, const QString& text) const;
    // Draws a line of ASCII text that fits `rect` without laying it out; false when it may not fit.
    bool DrawFittingLine(QPainter& painter, const DrawTextFormat& format, const QRect& rect, const QString& text) const;

    // Qt's events.
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void Construct(int rows, int cols, int fixedRows, int fixedCols);
    void RegisterCommands();
    void OnDraw(QPainter& painter, const QRect& clip);
    void FillVisibleTexts(CCellRange& visible, const QRect& clip);
    void PaintBackground(QPainter& painter, const QRect& clip, const QRect& cellArea);
    void DrawGridLines(QPainter& painter, const CCellRange& visible, const QRect& cellArea, const QRect& clip);
    void SyncScrollBars();
    void OnScrollAction(Qt::Orientation orientation, int action);
    void OnScrollValue(Qt::Orientation orientation, int value);
    bool ScrollLines(Qt::Orientation orientation, int64_t steps);
    void ScrollTo(Qt::Orientation orientation, int position);
    void Scrolled(Qt::Orientation orientation, bool topLeftChanged);
    QRect ClientRect() const;
    QRect ToQRect(const CellRect& rect) const;

    // Input.
    void OnSelecting(const CCellID& cell);
    void OnAutoScrollTick();
    bool MouseOverColumnResizeArea(const QPoint& point) const;
    bool MouseOverRowResizeArea(const QPoint& point) const;
    void UpdateCursor(const QPoint& point);
    void BeginSizing(const QPoint& point);
    void FinishSizing(const QPoint& point);
    void OnLeftButtonDown(const QPoint& point, Qt::KeyboardModifiers modifiers);
    void OnLeftButtonUp(const QPoint& point);
    // The key-down handling; false when the key gets the default handling.
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers);
    CCellID NextFocusCell(int key, Qt::KeyboardModifiers modifiers);
    void MoveFocusTo(const CCellID& cell, int key, Qt::KeyboardModifiers modifiers);
    void TypeIntoCell(int character);
    void OnEditorEnded(CInPlaceEdit2* editor, int row, int col, const std::string& text, int lastKey) override;
    bool GridHandlesKey(int key, Qt::KeyboardModifiers modifiers) const;
    void PrintCell(QPainter& painter, int row, int col, const QRect& rect);
    // The title that heads the printed pages: the nearest window's that has one.
    QString PrintTitle() const;
    void PrintHeader(QPainter& painter, const QRectF& rect);
    void PrintFooter(QPainter& painter, const QRectF& rect, int page);
    void DrawRaisedEdges(QPainter& painter, QRect& rect) const;

    std::unique_ptr<GridModel> m_model;
    GridGeometry m_geometry;
    GridOwner* m_owner = nullptr;
    int m_id = 0;
    bool m_allowDraw = true;
    bool m_syncingBars = false;
    QFont m_gridFont;
    KindStyle m_styles[3];

    // Interaction.
    MouseMode m_mouseMode = MOUSE_NOTHING;
    bool m_leftButtonDown = false;
    QPoint m_leftClickPoint;
    CCellID m_leftClickCell;
    CCellID m_selectionStart;
    CCellID m_focusCell;
    int m_sizingLine = -1; // client x or y of the sizing line, -1 when none
    QTimer m_autoScroll;
    QPixmap m_buffer; // the off-screen image of the painted area
    // The first non-fixed row and column the painted image shows, -1 when
    // unknown: a scroll moves the image by the distance to the new ones.
    int m_shownFirstRow = -1;
    int m_shownFirstColumn = -1;
    QColor m_previousShadow;
    mutable std::vector<qreal> m_asciiAdvances; // of the grid font, filled on first use
    mutable qreal m_asciiAscent = 0;
    mutable qreal m_asciiHeight = 0;
    mutable std::optional<NumberGlyphs> m_numberGlyphs; // of the grid font, made with the advances

    // Editing.
    bool m_editing = false;
    QPointer<CInPlaceEdit2> m_editor;

    // Printing: from OnBeginPrinting to OnEndPrinting.
    std::unique_ptr<GridPrintJob> m_print;
};

} // namespace tables
