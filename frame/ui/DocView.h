#pragma once
#include "frame/CmdTarget.h"
#include "frame/MenuLayout.h"
#include "frame/ui/MdiPlacement.h"

#include <QMdiSubWindow>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMdiArea;
class QMenu;

namespace frame {

class CDocTemplate;
class CView;
class TimeBarGraph;
class LiveGraphWindow;

// A document: the state of one child window (or of several that show it).
// It lives while it has views; the last view that goes closes it.
class CDocument : public CCmdTarget {
public:
    virtual ~CDocument();

    // Called once after the document is built for a new window.
    virtual bool OnNewDocument() { return true; }
    // Called before the document is destroyed.
    virtual void OnCloseDocument() { }

    const std::string& GetTitle() const { return m_title; }
    void SetTitle(std::string title);
    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }
    CDocTemplate* GetDocTemplate() const { return m_template; }
    const std::vector<CView*>& GetViews() const { return m_views; }
    void UpdateAllViews(CView* sender);

private:
    friend class CDocTemplate;
    friend class CView;
    void AddView(CView* view);
    void RemoveView(CView* view);

    CDocTemplate* m_template = nullptr;
    std::vector<CView*> m_views;
    std::string m_title;
    bool m_modified = false;
};

// A view: the widget inside a child window that shows its document.
class CView : public QWidget, public CCmdTarget {
public:
    explicit CView(CDocument& document, QWidget* parent = nullptr);
    ~CView() override;

    CDocument* GetDocument() const { return m_document; }

    virtual void OnInitialUpdate() { }
    virtual void OnUpdate(CView* /*sender*/) { update(); }
    // Called when the view's child window becomes or stops being the active one.
    virtual void OnActivateView(bool /*active*/) { }
    // Entries the frame appends to the Programming popup while this view is
    // active (0 is a separator); program editors and the information window
    // name their own.
    virtual std::vector<int> ProgrammingMenuEntries() const { return {}; }
    // Rewrites the graph options popup of this view's menu bar before it shows.
    virtual void OnInitGraphOptionsMenu(QMenu& /*popup*/) { }
    // A graph view: whether it has X datasets of its own (paste menus offer
    // linking to one).
    virtual bool HasXDatasets() const { return false; }
    // A graph view: its side of the time bar; none for other views.
    virtual TimeBarGraph* timeBarGraph() { return nullptr; }
    // A graph view: the graph as new model data reach it; null for others.
    virtual LiveGraphWindow* liveGraph() { return nullptr; }

private:
    friend class CDocument;
    CDocument* m_document;
};

// The child window frame around one view in the multiple-document area.
class CMDIChildWnd : public QMdiSubWindow, public CCmdTarget {
public:
    CMDIChildWnd(CView* view, ChildKind kind);
    CView* GetActiveView() const { return m_view; }
    ChildKind kind() const { return m_kind; }
    // The window's placement as project files store it.
    MdiPlacement& placement() const { return *m_placement; }

protected:
    // A close is refused while a modal dialog of this window is open: the
    // dialog lives within a command of the window, which must not go
    // under it (a Ctrl+F4 that reached past the dialog).
    bool event(QEvent* event) override;

private:
    CView* m_view;
    ChildKind m_kind;
    MdiPlacement* m_placement; // a child of the window
};

// A document template: how a kind of child window is made (document, view,
// frame). Its documents belong to it.
class CDocTemplate {
public:
    using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
    // Makes the view of a new document; null when the document cannot be
    // shown (nothing is made then).
    using ViewFactory = std::function<CView*(CDocument&)>;
    // Makes the child window around a new view; without one the template
    // makes a plain CMDIChildWnd.
    using FrameFactory = std::function<CMDIChildWnd*(CView*)>;

    // `documentName` is the base of new documents' titles ("Graph" gives
    // "Graph1", "Graph2", ...).
    CDocTemplate(int resourceId, ChildKind kind, std::string documentName, DocumentFactory makeDocument,
                 ViewFactory makeView, FrameFactory makeFrame = {});
    ~CDocTemplate();

    int GetResourceId() const { return m_resourceId; }
    ChildKind GetKind() const { return m_kind; }
    const std::string& GetDocumentName() const { return m_documentName; }
    const std::vector<std::unique_ptr<CDocument>>& GetDocuments() const { return m_documents; }

    // Makes a new document with one view in a new child window of `area`,
    // shows it and activates it. Null when the document refuses to start or
    // no view is made for it.
    CDocument* OpenNewDocument(QMdiArea& area);
    // The same with the view made by `makeView`: a window made from a record
    // is given its record through it.
    CDocument* OpenNewDocument(QMdiArea& area, const ViewFactory& makeView);
    // Closes every child window of this template's documents.
    void CloseAllDocuments();

private:
    friend class CDocument;
    void RemoveDocument(CDocument* document);

    int m_resourceId;
    ChildKind m_kind;
    std::string m_documentName;
    DocumentFactory m_makeDocument;
    ViewFactory m_makeView;
    FrameFactory m_makeFrame;
    std::vector<std::unique_ptr<CDocument>> m_documents;
    int m_untitledCount = 0;
};

// The registry of document templates, in the order they were added.
class CDocManager {
public:
    CDocTemplate& AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate);
    const std::vector<std::unique_ptr<CDocTemplate>>& GetTemplates() const { return m_templates; }
    CDocTemplate* FindTemplate(int resourceId) const;
    void CloseAllDocuments();
    size_t DocumentCount() const;

private:
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
};

} // namespace frame
