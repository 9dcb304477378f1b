#include "app/DocumentTemplates.h"

#include "frame/ui/DocView.h"
#include "frame/ui/InformationWindow.h"
#include "frame/ui/PlaceholderView.h"

namespace {

// Each window kind's own document and view replace the placeholder here as
// their subsystems arrive.
std::unique_ptr<frame::CDocTemplate> placeholderTemplate(int id, frame::ChildKind kind, const char* name,
                                                         std::function<void(frame::CView*)> viewMade = {})
{
    return std::make_unique<frame::CDocTemplate>(
        id, kind, name, [] { return std::make_unique<frame::CPlaceholderDoc>(); },
        [kind, viewMade](frame::CDocument& document) -> frame::CView* {
            auto* view = new frame::CPlaceholderView(document, kind);
            if (viewMade)
                viewMade(view);
            return view;
        });
}

} // namespace

void AddCurvidorDocumentTemplates(frame::CDocManager& documents, std::function<void(frame::CView*)> graphViewMade,
                                  frame::CInformationWindow& information)
{
    using frame::ChildKind;
    documents.AddDocTemplate(
        placeholderTemplate(kGraphTemplateId, ChildKind::Graph, "Graph", std::move(graphViewMade)));
    documents.AddDocTemplate(information.MakeTemplate(kInformationTemplateId));
    documents.AddDocTemplate(placeholderTemplate(kDataTableTemplateId, ChildKind::DataTable, "Table"));
    documents.AddDocTemplate(placeholderTemplate(kProgramTemplateId, ChildKind::ProgramEditor, "Program"));
    documents.AddDocTemplate(placeholderTemplate(kArrayTemplateId, ChildKind::Array, "Array"));
}
