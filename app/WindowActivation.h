#pragma once
// The application's operations that bring a program editor or array window
// to the front, or make it through its document template, and that keep the
// time bar on the current graph while another kind of window is active.
// They work over whatever documents the templates make: an open window is
// found through its document's frame::DocumentSubject.
#include <functional>

class WindowState;
struct PRGVIEWDATA;

namespace frame {
class CDocument;
class CMainFrame;
} // namespace frame

class CWindowActivation {
public:
    // The formula that graph window `graph` has selected, -1 none.
    using SelectedFormula = std::function<int(int graph)>;

    CWindowActivation(frame::CMainFrame& frame, WindowState& windows, SelectedFormula selectedFormula);

    // The time bar follows the main frame's current graph (unless the curve
    // updates hold it).
    void ActivateCurrentGraphView();
    // The program window of subroutine `subroutine` (0 or more), of the
    // formula graph `graph` has selected (-1), or of a new subroutine (-2):
    // brought to the front when one is open, else made; -3-k a new
    // subroutine inserted before subroutine k. Returns its document, null
    // when none could be made.
    frame::CDocument* ActivateMdiChild(int subroutine, int graph);
    // The program window of a loaded project, made from its saved `record`
    // even when a window of the same program is open; null when none could
    // be made (a record never names a new subroutine).
    frame::CDocument* RestoreProgramWindow(const PRGVIEWDATA& record);
    // The window of user array `array`, brought to the front or made.
    frame::CDocument* ActivateArrayWindow(int array);

private:
    // The open document of template `templateId` that `wanted` picks, null none.
    frame::CDocument* FindDocument(int templateId, const std::function<bool(const frame::CDocument&)>& wanted) const;
    // Restores the document's window when minimised and makes it the active one.
    void BringToFront(frame::CDocument& document) const;
    // Makes a window of template `templateId` for the new-window request,
    // which is cleared afterwards.
    frame::CDocument* OpenNew(int templateId) const;

    frame::CMainFrame& m_frame;
    WindowState& m_windows;
    SelectedFormula m_selectedFormula;
};
