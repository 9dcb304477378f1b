#pragma once
#include <functional>

#include <memory>

namespace frame {
class CDocManager;
class CDocTemplate;
class CDocument;
class CInformationWindow;
class CMDIChildWnd;
class CView;
} // namespace frame

// Resource identifiers of the five document templates.
constexpr int kGraphTemplateId = 129;
constexpr int kInformationTemplateId = 170;
constexpr int kDataTableTemplateId = 230;
constexpr int kProgramTemplateId = 172;
constexpr int kArrayTemplateId = 174;

// How the graph template makes the view and the child frame of a new graph
// window (the document is a CGraphDoc). A null view refuses the window.
struct GraphWindowMakers {
    std::function<frame::CView*(frame::CDocument&)> makeView;
    std::function<frame::CMDIChildWnd*(frame::CView*)> makeFrame;
};

// Registers the English texts of the templates (the base of an untitled
// graph's title, "Graph"); safe to call more than once.
void RegisterDocumentTemplateTexts();

// Adds the document templates in their fixed order: graph, information, data
// table, program editor, array. `information` makes the information window,
// `dataTables`, `programEditor` and `arrays` are the data tables', the
// program editor's and the array windows' templates.
void AddCurvidorDocumentTemplates(frame::CDocManager& documents, GraphWindowMakers graphWindows,
                                  frame::CInformationWindow& information,
                                  std::unique_ptr<frame::CDocTemplate> dataTables,
                                  std::unique_ptr<frame::CDocTemplate> programEditor,
                                  std::unique_ptr<frame::CDocTemplate> arrays);
