/*
 * Formulas are remembered by number between constructor and destructor, so the set may shrink
 * meanwhile.
 */
#include "graph/FormulaEvaluationPause.h"

FormulaEvaluationPause::FormulaEvaluationPause(CurveSet& curves)
    : m_curves(curves)
{
    for (int32_t j = 0; j < m_curves.formulaCount(); ++j) {
        int32_t& state = m_curves.formula(j).code.abortState;
        if (state >= 0) {
            state = 1;
            m_held.push_back(j);
        }
    }
}

FormulaEvaluationPause::~FormulaEvaluationPause()
{
    // A formula removed during the pause leaves its number out of range.
    for (int32_t j : m_held)
        if (j < m_curves.formulaCount())
            m_curves.formula(j).code.abortState = 0;
}
