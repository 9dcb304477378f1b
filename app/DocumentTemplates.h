#pragma once
#include <functional>

namespace frame {
class CDocManager;
class CInformationWindow;
class CView;
} // namespace frame

// Resource identifiers of the five document templates.
constexpr int kGraphTemplateId = 129;
constexpr int kInformationTemplateId = 170;
constexpr int kDataTableTemplateId = 230;
constexpr int kProgramTemplateId = 172;
constexpr int kArrayTemplateId = 174;

// Adds the document templates in their fixed order: graph, information, data
// table, program editor, array. `graphViewMade` is told of every new graph
// view; `information` makes the information window.
void AddCurvidorDocumentTemplates(frame::CDocManager& documents, std::function<void(frame::CView*)> graphViewMade,
                                  frame::CInformationWindow& information);
