#pragma once
// CProgramFrame: the child frame of a program window. It takes the default
// placement of program windows (or the stored one), asks before a window
// with changes closes, and runs the window's own commands of the status bar
// and the editor options. A project keeps its document's view record.
#include "frame/ui/DocView.h"
#include "frame/ui/ProjectWindow.h"

class CProgramDoc;
class CProgramView;

class CProgramFrame : public frame::CMDIChildWnd, public frame::ProjectWindow {
public:
    CProgramFrame(CProgramView* view, CProgramDoc& document);

    QMdiSubWindow* stackingKey() override { return this; }
    // The program takes the window's state: its placement and the view record.
    void StoreWindowState() override;
    void CaptureRecord(ProjectImage& image, int32_t order) override;

    CProgramDoc& document() const { return m_doc; }
    // The window's normal rectangle into the document's view record, shown
    // restored.
    void StorePlacement();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void PlaceFirstTime();

    CProgramDoc& m_doc;
    bool m_placed = false;
};
