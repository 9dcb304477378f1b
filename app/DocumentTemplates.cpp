#include "app/DocumentTemplates.h"

#include "frame/ui/DocView.h"
#include "frame/ui/InformationWindow.h"
#include "graph/ui/GraphDoc.h"

void AddCurvidorDocumentTemplates(frame::CDocManager& documents, GraphWindowMakers graphWindows,
                                  frame::CInformationWindow& information,
                                  std::unique_ptr<frame::CDocTemplate> dataTables,
                                  std::unique_ptr<frame::CDocTemplate> programEditor,
                                  std::unique_ptr<frame::CDocTemplate> arrays)
{
    using frame::ChildKind;
    documents.AddDocTemplate(std::make_unique<frame::CDocTemplate>(
        kGraphTemplateId, ChildKind::Graph, "Graph", [] { return std::make_unique<CGraphDoc>(); },
        std::move(graphWindows.makeView), std::move(graphWindows.makeFrame)));
    documents.AddDocTemplate(information.MakeTemplate(kInformationTemplateId));
    documents.AddDocTemplate(std::move(dataTables));
    documents.AddDocTemplate(std::move(programEditor));
    documents.AddDocTemplate(std::move(arrays));
}
