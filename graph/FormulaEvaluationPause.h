#pragma once
// A graph's formulas held back while a refresh that has just computed them
// goes on (the data table and the time bar following new limits): every
// formula whose abort state is not negative is marked to skip its next
// evaluation (state 1), and when the pause ends those marks go back to 0.
// A formula whose calculation the user broke off (state 2 or 3) is thus
// computed again at the next refresh; a failed formula (negative) stays out.
#include "graph/CurveSet.h"

#include <cstdint>
#include <vector>

class FormulaEvaluationPause {
public:
    explicit FormulaEvaluationPause(CurveSet& curves);
    ~FormulaEvaluationPause();
    FormulaEvaluationPause(const FormulaEvaluationPause&) = delete;
    FormulaEvaluationPause& operator=(const FormulaEvaluationPause&) = delete;

private:
    CurveSet& m_curves;
    std::vector<int32_t> m_held;
};
