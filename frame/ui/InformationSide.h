#pragma once
// What the pieces of the information window (its document, view and frame)
// take of the application's side of it (CInformationWindow): the text buffer,
// the settings with the font size, the main frame, the place a new frame
// takes, and the notice that a frame closes.
#include "core/ViewRecords.h"

class AppSettings;
class QSize;

namespace frame {

class CLogFrame;
class CMainFrame;
class CTextBuffer;

class InformationSide {
public:
    // The main frame the window opens in; null while there is none.
    virtual CMainFrame* mainFrame() const = 0;
    virtual CTextBuffer& buffer() = 0;
    // The settings that hold the window's font size and placement option.
    virtual AppSettings& settings() const = 0;
    // The project's font size in points.
    virtual int fontSize() const = 0;
    // The placement a new frame takes in a client area of the size given.
    virtual const WINDOWPLACEMENT& PlacementFor(const QSize& client) = 0;
    // The frame closes: the application keeps its placement and forgets it.
    virtual void OnFrameClosing(CLogFrame& frame) = 0;

protected:
    ~InformationSide() = default;
};

} // namespace frame
