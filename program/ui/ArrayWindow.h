#pragma once
// The array window: CArrayDoc (the array shown), CArrayView (a grid in
// virtual mode over one slice of the array: every visible cell asks for its
// text when it is drawn) and CArrayFrame (the child window, kept with the
// project through its array's view data).
#include "core/ViewRecords.h"
#include "frame/DocumentSubject.h"
#include "frame/ui/DocView.h"
#include "frame/ui/ProjectWindow.h"
#include "program/ui/ArrayViewOptionsTarget.h"
#include "tables/ui/GridOwner.h"

#include <QSize>

#include <cstdint>
#include <string>

class ArrayWindowHost;

namespace formula {
struct ARRAYDATA;
}
namespace program {
class ArraySlice;
}
namespace tables {
class CGridCtrl2;
}

class CArrayDoc : public frame::CDocument, public frame::DocumentSubject {
public:
    CArrayDoc(ArrayWindowHost& windows, int array);

    int shownArray() const override { return m_array; }
    void setShownArray(int array) { m_array = array; }
    ArrayWindowHost& windows() const { return m_windows; }
    // The program closes the window (its array goes or loses its storage).
    bool m_closedByProgram = false;

private:
    ArrayWindowHost& m_windows;
    int m_array;
};

class CArrayView : public frame::CView, public tables::GridOwner, public ArrayViewOptionsTarget {
public:
    // The texts of the window's context menu.
    static constexpr uint32_t kDialogId = 4309;
    explicit CArrayView(CArrayDoc& document);
    ~CArrayView() override;

    CArrayDoc& document() const { return m_doc; }
    int arrayPosition() const { return m_doc.shownArray(); }
    // Its array is still in the store (a window the program closes has none).
    bool showsArray() const;
    formula::ARRAYDATA& array() const override;
    // The window's working copy of its array's view data.
    const ARRAYVIEWDATA& viewData() const override { return m_view; }
    tables::CGridCtrl2* grid() const override { return m_grid; }

    void OnInitialUpdate() override;
    void OnActivateView(bool active) override;
    // Takes `view` as its settings and rebuilds the grid; false when memory
    // ran out (reported when `report`).
    bool TakeViewData(const ARRAYVIEWDATA& view, bool report = true) override;
    // The frame's default size when the window was made; it caps automatic
    // sizing where no size was stored, and again after a new slice or shape.
    void TakeDefaultFrameSize(QSize size, bool asStored);
    QSize defaultFrameSize() const override { return m_defaultFrameSize; }
    // The size the user gave the frame caps its automatic sizing from now on
    // (sizes the program gives it while sizing it to its grid do not count).
    void NoteFrameSize(QSize size);
    // The grid's rows and columns for the slice; false when memory ran out:
    // the grid is left empty then, and message 2815 shown when `report`.
    bool SetupGrid(bool report = true);
    // Redraws the values and the title.
    void Redraw();
    // The window's edits recalculate the formulas that read the array at
    // once (1) or wait for "Update curves" (0).
    void SetRecalculation(int16_t recalculate) { m_view.recalculateOnEdit = recalculate; }
    void UpdateTitle();
    // Sizes the frame to the grid within the stored frame size: it grows to
    // the wanted size, or `fromNothing` takes just that size.
    void AutoSizeFrame(bool fromNothing = false) override;
    // Gives the frame `size` without taking it as the user's.
    void ResizeFrame(QSize size);
    // The grid's column width and row height (as the user left them) into
    // the view data, which are returned.
    const ARRAYVIEWDATA& TakeGridSizes() override;
    // The view data back into the store (column width and row height included).
    void StoreViewData() override;
    // The array moved to `position`.
    void ArrayMoved(int position);

    // The commands of the window.
    void OnInitializeArray();
    void OnArrayProperties();
    void OnArrayViewOptions();
    void OnApplyArrayValues();
    // File > Print... and Print Preview: the whole slice, every row filled
    // first (the grid fills only the rows it paints).
    void OnPrint();
    void OnPrintPreview();
    void FillAllRows();

    // GridOwner: the end of an in-place edit stores the typed value.
    int OnGridNotify(tables::CGridCtrl2& grid, int code, int row, int col) override;
    // The grid's own commands first (Paste, Select All), then the window's.
    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(frame::CCmdUI& ui) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    static void FillRows(int firstRow, int lastRow, void* data);
    static std::string CopyText(int row, int col, void* data);
    static void CellEdited(int row, int col, void* data, const char* text);
    static void PasteDone(void* data);
    std::string numberFormat() const;
    void FillRow(int row);
    // The grid's counts for `slice`; false when memory ran out.
    bool SizeGrid(const program::ArraySlice& slice);

    CArrayDoc& m_doc;
    ARRAYVIEWDATA m_view;
    tables::CGridCtrl2* m_grid = nullptr;
    int m_fillColumnsFrom = 0;
    QSize m_defaultFrameSize;
    bool m_resizingFrame = false;
};

class CArrayFrame : public frame::CMDIChildWnd, public frame::ProjectWindow {
public:
    CArrayFrame(CArrayView* view, CArrayDoc& document);

    QMdiSubWindow* stackingKey() override { return this; }
    void StoreWindowState() override;
    void CaptureRecord(ProjectImage& image, int32_t order) override;
    void FinishRestore() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    CArrayView* m_view;
    CArrayDoc& m_doc;
    bool m_placed = false;
};
