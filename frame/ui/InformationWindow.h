#pragma once
// The application's side of the information window: the text buffer with its
// undo history, kept while the window is closed; the open command; and what
// a closing window leaves in the application (text and placement); the
// information section of a project file.
#include "core/ViewRecords.h"
#include "frame/ui/InformationSide.h"
#include "frame/ui/TextBuffer.h"

#include <cstdint>
#include <memory>
#include <string>

class AppSettings;
class WindowState;
struct InfoWindowSection;

namespace frame {

class CDocTemplate;
class CLogDoc;
class CLogFrame;
class CMainFrame;
class CView;
class ProjectWindow;

class CInformationWindow : public InformationSide {
public:
    CInformationWindow(WindowState& windows, AppSettings& settings);
    ~CInformationWindow();

    // The main frame the window opens in; null while there is none.
    void SetMainFrame(CMainFrame* mainFrame) { m_mainFrame = mainFrame; }
    CMainFrame* mainFrame() const override { return m_mainFrame; }

    // The document template of the information window.
    std::unique_ptr<CDocTemplate> MakeTemplate(int resourceId);
    // Command 32801: opens the window with the stored text and the history of
    // its buffer, or brings the open one forward.
    void OnOpenInformationWindow();
    // Opens the window and appends `text` after its last line; the views
    // show the end of the text.
    void AppendReport(const std::string& text);

    // The project's information section: the text, the font size and the
    // place a closed window opens at, with no window open (an open one adds
    // its own record, see CLogFrame).
    void CaptureSection(InfoWindowSection& section) const;
    // The text of a loaded project and the place its window opens at.
    void RestoreSection(const InfoWindowSection& section);
    // Opens the window of a loaded project, saved at stacking position
    // `order`, at the place restored; null when it could not be made.
    ProjectWindow* OpenRestored(int32_t order);

    CTextBuffer& buffer() override { return m_buffer; }
    CLogFrame* frame() const { return m_frame; }
    CLogDoc* document() const { return m_document; }
    WindowState& windows() const { return m_windows; }
    AppSettings& settings() const override { return m_settings; }
    // The project's font size in points and its "remember size and position".
    int fontSize() const override;
    bool remembersPlacement() const;

private:
    const WINDOWPLACEMENT& PlacementFor(const QSize& client) override;
    void OnFrameClosing(CLogFrame& frame) override;

    WindowState& m_windows;
    AppSettings& m_settings;
    CMainFrame* m_mainFrame = nullptr;
    CTextBuffer m_buffer;
    CDocTemplate* m_template = nullptr;
    CLogFrame* m_frame = nullptr;
    CLogDoc* m_document = nullptr;
    // The stacking position of the window being restored, -1 otherwise.
    int32_t m_restoredOrder = -1;
};

} // namespace frame
