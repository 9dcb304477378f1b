/*
 * Builds, titles, updates and tears down documents together with their views and child windows. A
 * template's list owns its documents, a child window owns its view, and document and view point at
 * each other without owning. Opening goes from the document factory to the view, whose constructor
 * registers it, and on to the window placed in the area. Teardown goes the other way: a closed
 * window deletes its view, and the last view to unregister has the template destroy the document.
 */
#include "frame/ui/DocView.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QStyle>

#include <algorithm>

namespace frame {

CDocument::~CDocument()
{
    // Views outlive their document only during shut-down; they must not
    // reach back into it then.
    for (CView* view : m_views)
        view->m_document = nullptr;
}

// Views without a parent are skipped. OpenNewDocument calls this before any view exists, so it
// sets the window's title itself later.
void CDocument::SetTitle(std::string title)
{
    m_title = std::move(title);
    for (CView* view : m_views) {
        if (QWidget* frame = view->parentWidget())
            frame->setWindowTitle(QString::fromStdString(m_title));
    }
}

// A null sender updates every view. OnUpdate must not add or remove views of this document, as the
// loop walks the live list.
void CDocument::UpdateAllViews(CView* sender)
{
    for (CView* view : m_views) {
        if (view != sender)
            view->OnUpdate(sender);
    }
}

void CDocument::AddView(CView* view)
{
    m_views.push_back(view);
}

void CDocument::RemoveView(CView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
    // Without a template there is no list to take the document from, so it is left to its holder.
    if (m_views.empty() && m_template) {
        OnCloseDocument();
        m_template->RemoveDocument(this); // destroys this document: nothing may follow
    }
}

CView::CView(CDocument& document, QWidget* parent)
    : QWidget(parent)
    , m_document(&document)
{
    document.AddView(this);
}

CView::~CView()
{
    if (m_document)
        m_document->RemoveView(this);
}

CMDIChildWnd::CMDIChildWnd(CView* view, ChildKind kind)
    : m_view(view)
    , m_kind(kind)
    , m_placement(new MdiPlacement(*this))
{
    // Closing has to delete the window, not just hide it, or the view would not unregister and the
    // document would stay.
    setAttribute(Qt::WA_DeleteOnClose);
    // Makes this window the view's parent, through which SetTitle and CloseAllDocuments find the
    // window.
    setWidget(view);
}

bool CMDIChildWnd::event(QEvent* event)
{
    if (event->type() == QEvent::Close) {
        // A dialog is a window of its own: its parents are followed past it.
        for (const QWidget* owner = QApplication::activeModalWidget(); owner; owner = owner->parentWidget()) {
            if (owner == this) {
                // An ignored close event makes close() return false, and the window stays open.
                event->ignore();
                return true;
            }
        }
    }
    return QMdiSubWindow::event(event);
}

CDocTemplate::CDocTemplate(int resourceId, ChildKind kind, std::string documentName, DocumentFactory makeDocument,
                           ViewFactory makeView, FrameFactory makeFrame)
    : m_resourceId(resourceId)
    , m_kind(kind)
    , m_documentName(std::move(documentName))
    , m_makeDocument(std::move(makeDocument))
    , m_makeView(std::move(makeView))
    , m_makeFrame(std::move(makeFrame))
{
}

CDocTemplate::~CDocTemplate() = default;

CDocument* CDocTemplate::OpenNewDocument(QMdiArea& area)
{
    return OpenNewDocument(area, m_makeView);
}

CDocument* CDocTemplate::OpenNewDocument(QMdiArea& area, const ViewFactory& makeView)
{
    std::unique_ptr<CDocument> document = m_makeDocument();
    if (!document)
        return nullptr;
    document->m_template = this;
    // The number is used up even when OnNewDocument refuses: after a refused "Graph1" the next
    // title is "Graph2".
    document->SetTitle(m_documentName + std::to_string(++m_untitledCount));
    if (!document->OnNewDocument())
        return nullptr;
    CDocument* raw = document.get();
    // The list must own the document before a view exists, because the last view's destructor
    // removes it from there.
    m_documents.push_back(std::move(document));

    CView* view = makeView(*raw);
    if (!view) {
        RemoveDocument(raw);
        return nullptr;
    }
    CMDIChildWnd* child = m_makeFrame ? m_makeFrame(view) : new CMDIChildWnd(view, m_kind);
    child->setWindowTitle(QString::fromStdString(raw->GetTitle()));
    // Counted before the new window is added, so that the first one gets offset 0.
    const int earlier = static_cast<int>(area.subWindowList().size());
    area.addSubWindow(child);
    // A new window takes three quarters of the client area, as new child
    // windows of the system's frames do, and lies a caption's height right of
    // and below the one made before it, back at the corner when it would
    // leave the area.
    const QSize client = area.viewport()->size();
    if (client.width() > 0 && client.height() > 0) {
        const QSize size = client * 3 / 4;
        child->resize(size);
        const int step = child->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, child);
        // With a client area of 1000 x 800 the window is 750 x 600, which leaves 250 and 200; a
        // caption of 24 gives room 200 / 24 = 8. Offsets then run 0, 24, ... 192, and the tenth
        // window is back at 0. The minimum of 1 keeps two positions in a small area.
        const int room = std::max(1, std::min(client.width() - size.width(), client.height() - size.height()) / step);
        const int offset = (earlier % (room + 1)) * step;
        child->move(offset, offset);
    }
    view->OnInitialUpdate();
    child->show();
    area.setActiveSubWindow(child);
    return raw;
}

void CDocTemplate::CloseAllDocuments()
{
    // Closing a window destroys its view and, with the last view, the
    // document; collect the windows first.
    std::vector<QWidget*> windows;
    for (auto& document : m_documents) {
        for (CView* view : document->GetViews()) {
            if (QWidget* frame = view->parentWidget())
                windows.push_back(frame);
        }
    }
    // Qt deletes such a window through deleteLater(), so its document can still be listed and
    // counted when this returns.
    for (QWidget* window : windows)
        window->close();
}

void CDocTemplate::RemoveDocument(CDocument* document)
{
    auto it = std::find_if(m_documents.begin(), m_documents.end(),
                           [document](const std::unique_ptr<CDocument>& owned) { return owned.get() == document; });
    // Erasing the owning pointer destroys the document; a pointer not in the list changes nothing.
    if (it != m_documents.end())
        m_documents.erase(it);
}

CDocTemplate& CDocManager::AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate)
{
    m_templates.push_back(std::move(docTemplate));
    // The reference stays valid through later additions, since a growing vector moves only the
    // owning pointers.
    return *m_templates.back();
}

// Of templates with the same identifier, the one added first is found.
CDocTemplate* CDocManager::FindTemplate(int resourceId) const
{
    for (const auto& docTemplate : m_templates) {
        if (docTemplate->GetResourceId() == resourceId)
            return docTemplate.get();
    }
    return nullptr;
}

void CDocManager::CloseAllDocuments()
{
    for (const auto& docTemplate : m_templates)
        docTemplate->CloseAllDocuments();
}

size_t CDocManager::DocumentCount() const
{
    size_t count = 0;
    for (const auto& docTemplate : m_templates)
        count += docTemplate->GetDocuments().size();
    return count;
}

} // namespace frame
