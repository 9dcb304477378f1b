/*
 * Fills the document manager with the program's five templates. The graph template is built here
 * from the caller's view and frame makers, the information window makes its own, and the other
 * three arrive finished and are moved in, which leaves the caller's pointers empty.
 */
#include "app/DocumentTemplates.h"

#include "frame/ui/DocView.h"
#include "frame/ui/InformationWindow.h"
#include "graph/ui/GraphDoc.h"
#include "platform/StringTable.h"

#include <mutex>

namespace {

// The base of an untitled graph's title ("Graph1"), which a graph keeps
// until it is given a title of its own.
constexpr uint32_t kGraphDocumentName = platform::DialogTextId(4133);

const platform::StringEntry kTemplateTexts[] = {{kGraphDocumentName, "Graph"}};

} // namespace

void RegisterDocumentTemplateTexts()
{
    // The flag lets repeated or simultaneous calls add the texts just once.
    static std::once_flag once;
    std::call_once(once, [] { platform::addBuiltInStrings(kTemplateTexts); });
}

void AddCurvidorDocumentTemplates(frame::CDocManager& documents, GraphWindowMakers graphWindows,
                                  frame::CInformationWindow& information,
                                  std::unique_ptr<frame::CDocTemplate> dataTables,
                                  std::unique_ptr<frame::CDocTemplate> programEditor,
                                  std::unique_ptr<frame::CDocTemplate> arrays)
{
    using frame::ChildKind;
    // The title text has to be in the string table before loadString reads it for the graph
    // template below.
    RegisterDocumentTemplateTexts();
    documents.AddDocTemplate(std::make_unique<frame::CDocTemplate>(
        kGraphTemplateId, ChildKind::Graph, platform::loadString(kGraphDocumentName),
        [] { return std::make_unique<CGraphDoc>(); }, std::move(graphWindows.makeView),
        std::move(graphWindows.makeFrame)));
    documents.AddDocTemplate(information.MakeTemplate(kInformationTemplateId));
    documents.AddDocTemplate(std::move(dataTables));
    documents.AddDocTemplate(std::move(programEditor));
    documents.AddDocTemplate(std::move(arrays));
}
