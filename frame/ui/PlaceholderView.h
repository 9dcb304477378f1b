#pragma once
#include "frame/ui/DocView.h"

namespace frame {

// Document and view of a child window kind whose own classes are not yet in
// the program: the window opens, shows an empty client area and closes.
class CPlaceholderDoc : public CDocument { };

class CPlaceholderView : public CView {
public:
    CPlaceholderView(CDocument& document, ChildKind kind);
    std::vector<int> ProgrammingMenuEntries() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChildKind m_kind;
};

} // namespace frame
