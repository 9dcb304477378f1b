#pragma once
#include "graph/FormulaRunner.h"

class FormulaProject;

// Formula curves computed on the formula language's calculation worker: the
// system variables of the graph and the formula are set, the calculation
// request and the sequence job filled, and the job run (it holds the data
// lock while it runs).
class ProjectFormulaRunner : public FormulaRunner {
public:
    explicit ProjectFormulaRunner(FormulaProject& formulas)
        : m_formulas(formulas)
    {
    }

    bool Busy() const override;
    void Postponed() override;
    void RunSequence(const FormulaRun& run) override;
    double RunPoint(const FormulaRun& run, int32_t point, double x) override;
    double Integrate(const FormulaRun& run, double lower, double upper, int& status) override;

private:
    // The system variables and the calculation request of `run`.
    void Prepare(const FormulaRun& run, double x);

    FormulaProject& m_formulas;
};
