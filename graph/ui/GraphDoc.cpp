/*
 * Adding a stroke marks the document modified; callers get the stored stroke.
 */
#include "graph/ui/GraphDoc.h"

CStroke& CGraphDoc::AddStroke(const CStroke& stroke)
{
    CStroke& added = m_strokes.Add(stroke);
    SetModifiedFlag();
    return added;
}
