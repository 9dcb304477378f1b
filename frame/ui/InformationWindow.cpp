/*
 * Keeps the text, undo history and placement of the information window while no window is open,
 * and opens one on demand. MakeTemplate supplies the factories; opening runs them, and they record
 * the current document and frame in m_document and m_frame until OnFrameClosing clears both. A
 * change of the buffer is copied to WindowState, and a text stored there meanwhile comes back into
 * the buffer at the next opening. RestoreSection has to come before OpenRestored, which opens with
 * the text and placement it stored.
 */
#include "frame/ui/InformationWindow.h"

#include "core/AppSettings.h"
#include "core/WindowState.h"
#include "core/project/ProjectImage.h"
#include "frame/LogWindowRules.h"
#include "frame/ui/DocView.h"
#include "frame/ui/LogDoc.h"
#include "frame/ui/LogFrame.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/TextEditView.h"

#include <QMdiArea>
#include <QTextCursor>

namespace frame {

CInformationWindow::CInformationWindow(WindowState& windows, AppSettings& settings)
    : m_windows(windows)
    , m_settings(settings)
{
    // The application's copy follows every change, so that whoever reads the
    // stored text (the project writer, a closing project) sees the open
    // window's text too.
    QObject::connect(&m_buffer.document(), &QTextDocument::contentsChanged, &m_buffer.document(),
                     [this] { m_windows.setInfoText(m_buffer.GetText()); });
}

CInformationWindow::~CInformationWindow() = default;

int CInformationWindow::fontSize() const
{
    return m_settings.Settings(SettingCopy::Project).infoFontSize;
}

bool CInformationWindow::remembersPlacement() const
{
    return m_settings.Settings(SettingCopy::Project).infoPlacement != 0;
}

// The factories capture this object and store plain pointers, so it must outlive the template,
// which the caller owns. The document factory has to run before the frame factory, or the document
// would not learn its frame.
std::unique_ptr<CDocTemplate> CInformationWindow::MakeTemplate(int resourceId)
{
    auto docTemplate = std::make_unique<CDocTemplate>(
        resourceId, ChildKind::Information, CLogDoc::Title(),
        [this]() -> std::unique_ptr<CDocument> {
            auto document = std::make_unique<CLogDoc>(*this);
            m_document = document.get();
            return document;
        },
        [](CDocument& document) -> CView* { return new CLogView(static_cast<CLogDoc&>(document)); },
        [this](CView* view) -> CMDIChildWnd* {
            m_frame = new CLogFrame(view, *this);
            if (m_document)
                m_document->m_frame = m_frame;
            return m_frame;
        });
    m_template = docTemplate.get();
    return docTemplate;
}

void CInformationWindow::OnOpenInformationWindow()
{
    if (!m_mainFrame || !m_template)
        return;
    if (m_frame) {
        if (m_frame->isMinimized())
            m_frame->showNormal();
        m_mainFrame->mdiArea().setActiveSubWindow(m_frame);
        return;
    }
    // The buffer kept its text and history; a text stored meanwhile (a
    // project was read) replaces both.
    if (m_buffer.GetText() != m_windows.infoText())
        m_buffer.SetText(m_windows.infoText());
    m_template->OpenNewDocument(m_mainFrame->mdiArea());
}

void CInformationWindow::AppendReport(const std::string& text)
{
    // Opening comes first because it may load a newer stored text into the buffer; appending
    // earlier would copy the old buffer over that text. Without a main frame or template no window
    // opens, but the report still goes into the buffer.
    OnOpenInformationWindow();
    // The stored text follows the buffer (see the constructor).
    QTextCursor cursor(&m_buffer.document());
    cursor.movePosition(QTextCursor::End);
    m_buffer.InsertText(cursor, QString::fromStdString(text));
    if (!m_document)
        return;
    for (CView* view : m_document->GetViews()) {
        if (auto* log = dynamic_cast<CLogView*>(view)) {
            log->edit().moveCursor(QTextCursor::End);
            log->edit().ensureCursorVisible();
        }
    }
}

void CInformationWindow::CaptureSection(InfoWindowSection& section) const
{
    section.orderCounter = -1;
    section.placement = m_windows.infoPlacement();
    section.text = m_buffer.GetText();
    section.fontSize = fontSize();
    section.placementOption = m_settings.Settings(SettingCopy::Project).infoPlacement;
}

void CInformationWindow::RestoreSection(const InfoWindowSection& section)
{
    m_windows.setInfoText(section.text);
    m_buffer.SetText(section.text);
    m_windows.infoPlacement() = section.placement;
}

ProjectWindow* CInformationWindow::OpenRestored(int32_t order)
{
    // PlacementFor reads the order from this member while the frame is being made; setting it back
    // to -1 keeps later openings from counting as restored.
    m_restoredOrder = order;
    OnOpenInformationWindow();
    m_restoredOrder = -1;
    return m_frame;
}

const WINDOWPLACEMENT& CInformationWindow::PlacementFor(const QSize& client)
{
    WINDOWPLACEMENT& stored = m_windows.infoPlacement();
    // A stored placement that is not used is overwritten, so the default for this client area
    // becomes the stored one.
    if (!UsesStoredLogPlacement(stored, m_restoredOrder, remembersPlacement()))
        stored = DefaultLogPlacement(client.width(), client.height());
    return stored;
}

void CInformationWindow::OnFrameClosing(CLogFrame& frame)
{
    if (&frame != m_frame)
        return;
    m_windows.infoPlacement() = frame.placement().Capture();
    m_frame = nullptr;
    if (m_document)
        m_document->m_frame = nullptr;
    m_document = nullptr;
    // The handler set by CLogView captures the view, which is going away; the buffer lives on and
    // must not call it.
    m_buffer.setLineTooLongHandler({});
}

} // namespace frame
