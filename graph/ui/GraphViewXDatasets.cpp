// The graph's X datasets as the X dataset dialogs change them.
#include "graph/ui/GraphView.h"

#include "core/AppSettings.h"
#include "core/FixedText.h"
#include "graph/CurveRelink.h"
#include "graph/XDatasetProperties.h"

#include <mutex>

void CGraphView::RenameXDataset(int32_t k, const std::string& name)
{
    if (k < 0 || k >= m_state.m_curves.xDatasetCount())
        return;
    m_state.m_curves.xDataset(k).name = name;
    // The name heads the dataset's column in the data table.
    m_tableLink.Refill();
}

bool CGraphView::RegenerateXDatasets(const std::vector<xdatasets::Regeneration>& plan)
{
    {
        // The strokes are built from the X values under the data lock.
        std::lock_guard<platform::RecursiveLock> guard(m_modelData.dataLock());
        if (!xdatasets::Regenerate(m_state.m_curves, plan))
            return false;
    }
    if (plan.empty())
        return true;
    // A formula alone on its set took the new count; its open editor takes it too.
    m_formulas.FormulaRecordsChanged();
    // RecompileFormulas lets the curve arrays follow before any formula runs.
    m_formulas.RecompileFormulas();
    UpdateAfterDataChange();
    return true;
}

void CGraphView::SetCommonMaxPoints(int32_t set, int32_t largest)
{
    xdatasets::StoreCommonMaxPoints(m_state, m_modelData, set, largest);
    m_state.m_rebuildStrokes = 1;
    update();
}

std::string CGraphView::axisTitle() const
{
    const DefaultSettings settings = m_parts.settings.Settings(SettingCopy::Project);
    return std::string(FixedTextView(settings.axisTitles[m_state.m_isTimeGraph != 0 ? 0 : 1]));
}

bool CGraphView::UnlinkFromXDataset(int32_t member, int32_t source)
{
    const RelinkResult result = RelinkCurve(m_state, m_modelData, {member, source, true}, axisTitle());
    if (result.set < 0)
        return false;
    m_formulas.FormulaRecordsChanged();
    m_formulas.RecompileFormulas();
    UpdateAfterDataChange(true);
    return true;
}
