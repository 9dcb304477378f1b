#include "app/DocumentTemplates.h"

#include "frame/ui/DocView.h"
#include "frame/ui/InformationWindow.h"
#include "frame/ui/PlaceholderView.h"
#include "graph/ui/GraphDoc.h"

namespace {

// Each window kind's own document and view replace the placeholder here as
// their subsystems arrive.
std::unique_ptr<frame::CDocTemplate> placeholderTemplate(int id, frame::ChildKind kind, const char* name)
{
    return std::make_unique<frame::CDocTemplate>(
        id, kind, name, [] { return std::make_unique<frame::CPlaceholderDoc>(); },
        [kind](frame::CDocument& document) -> frame::CView* { return new frame::CPlaceholderView(document, kind); });
}

} // namespace

void AddCurvidorDocumentTemplates(frame::CDocManager& documents, GraphWindowMakers graphWindows,
                                  frame::CInformationWindow& information,
                                  std::unique_ptr<frame::CDocTemplate> programEditor,
                                  std::unique_ptr<frame::CDocTemplate> arrays)
{
    using frame::ChildKind;
    documents.AddDocTemplate(std::make_unique<frame::CDocTemplate>(
        kGraphTemplateId, ChildKind::Graph, "Graph", [] { return std::make_unique<CGraphDoc>(); },
        std::move(graphWindows.makeView), std::move(graphWindows.makeFrame)));
    documents.AddDocTemplate(information.MakeTemplate(kInformationTemplateId));
    documents.AddDocTemplate(placeholderTemplate(kDataTableTemplateId, ChildKind::DataTable, "Table"));
    documents.AddDocTemplate(std::move(programEditor));
    documents.AddDocTemplate(std::move(arrays));
}
