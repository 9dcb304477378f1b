#include "graph/GraphViewState.h"

#include <limits>

GraphViewState::GraphViewState()
    : m_modelFuncs(kMaxCurves, 0)
    , m_modelFormats(kMaxCurves)
    , m_modelAnalysis(kMaxCurves)
    , m_modelSmoothing(kMaxCurves)
    , m_modelStroke(kMaxCurves, kNoStroke)
    , m_defaultModelFormat(DefaultModelFormat())
    , m_defaultFormulaFormat(DefaultFormulaFormat())
    , m_defaultFreeCurveFormat(DefaultFreeCurveFormat())
{
    m_layerMaxPoints.fill(kDefaultMaxPoints);
    for (int f = 0; f < kMaxCurves; ++f) {
        m_modelFormats[static_cast<size_t>(f)] = m_defaultModelFormat;
        m_modelFormats[static_cast<size_t>(f)].number = f;
    }
    ResetDataExtents();
}

void GraphViewState::ResetDataExtents()
{
    const double largest = std::numeric_limits<double>::max();
    m_dataExtents = {0.0, 0.0, -largest, largest};
    m_currentTimeIndex = -1;
    m_neighbourTimeIndex = -1;
    m_firstVisibleTime = -1;
    m_lastVisibleTime = -1;
    m_pointWindow = 0;
    for (size_t k = 0; k < m_xDatasetFirstVisible.size(); ++k) {
        m_xDatasetFirstVisible[k] = -1;
        m_xDatasetLastVisible[k] = -1;
    }
}

void GraphViewState::SetTitle(std::string_view title)
{
    m_title.assign(title.substr(0, kTitleBytes - 1));
}
