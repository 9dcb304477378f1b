#pragma once
// CProgramFrame: the child frame of a program window. It takes the default
// placement of program windows (or the stored one), asks before a window
// with changes closes, and keeps the status line text. A project keeps its
// document's view record.
#include "frame/ui/DocView.h"
#include "frame/ui/ProjectWindow.h"

#include <string>

class CProgramDoc;
class CProgramView;

class CProgramFrame : public frame::CMDIChildWnd, public frame::ProjectWindow {
public:
    CProgramFrame(CProgramView* view, CProgramDoc& document);

    QMdiSubWindow* stackingKey() override { return this; }
    // The program takes the window's state (CProgramDoc::StoreWindowState).
    void StoreWindowState() override;
    void CaptureRecord(ProjectImage& image, int32_t order) override;

    CProgramDoc& document() const { return m_doc; }
    void SetStatusText(const std::string& text);
    const std::string& statusText() const { return m_statusText; }
    // The window's normal rectangle into the document's view record, shown
    // restored.
    void StorePlacement();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void PlaceFirstTime();

    CProgramDoc& m_doc;
    CProgramView* m_view;
    std::string m_statusText;
    bool m_placed = false;
};
