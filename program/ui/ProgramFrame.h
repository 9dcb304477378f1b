#pragma once
// CProgramFrame: the child frame of a program window. It takes the default
// placement of program windows (or the stored one), asks before a window
// with changes closes, and keeps the status line text.
#include "frame/ui/DocView.h"

#include <string>

class CProgramDoc;
class CProgramView;

class CProgramFrame : public frame::CMDIChildWnd {
public:
    CProgramFrame(CProgramView* view, CProgramDoc& document);

    void SetStatusText(const std::string& text);
    const std::string& statusText() const { return m_statusText; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void PlaceFirstTime();
    void StorePlacement();

    CProgramDoc& m_doc;
    CProgramView* m_view;
    std::string m_statusText;
    bool m_placed = false;
};
