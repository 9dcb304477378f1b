#include "graph/ui/GraphDoc.h"

CStroke& CGraphDoc::AddStroke(CStroke stroke)
{
    m_strokes.push_back(std::make_unique<CStroke>(std::move(stroke)));
    SetModifiedFlag();
    return *m_strokes.back();
}
