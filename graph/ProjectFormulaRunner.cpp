/*
 * Runs formula curves through the project's shared calculation request: each run writes the system
 * variables and the request, starts the calculation and waits for it. A whole curve goes through
 * the sequence job, while a single point or an integral returns one number. Curve and integral
 * runs undo their extra settings once the calculation is over, because the next run uses the same
 * request.
 */
#include "graph/ProjectFormulaRunner.h"

#include "core/FormulaProject.h"
#include "formula/Opcodes.h"

bool ProjectFormulaRunner::Busy() const
{
    return m_formulas.worker().waitingOnThisThread();
}

void ProjectFormulaRunner::Postponed()
{
    m_formulas.notePostponedFormulas();
}

// Graph and formula numbers count from 0 in the run and from 1 in the system variables, so formula
// 0 is written as 1.
void ProjectFormulaRunner::Prepare(const FormulaRun& run, double x)
{
    double* system = m_formulas.systemValues();
    for (int variable : {formula::SysIDat, formula::SysNDat, formula::SysIXpoint, formula::SysIBase, formula::SysIER,
                         formula::SysAbsErr, formula::SysNEval, formula::SysNLSF})
        system[variable] = 0;
    system[formula::SysNTimes] = run.timeCount;
    system[formula::SysCurGraph] = run.graphNumber + 1;
    system[formula::SysIStart] = 1;
    system[formula::SysCurForm] = run.formula + 1;
    system[formula::SysNPoints] = run.count;
    system[formula::SysIEnd] = run.count;
    // On stored times the time number follows the point instead, so RunPoint writes it after this
    // call.
    if (!run.onStoredTimes)
        system[formula::SysITime] = run.timeNumber;

    formula::CALCCONTEXT& request = m_formulas.calcRequest();
    request.x = x;
    request.pGraph = run.graph;
    request.timeIndex = run.timeIndex;
    request.t = run.t;
    request.formulaIndex = run.formula;
    request.pEqData = run.eq;
    request.pCode = run.code;
    request.graphNumber = run.graphNumber;
    request.graphTitle = run.graphTitle;
}

void ProjectFormulaRunner::RunSequence(const FormulaRun& run)
{
    Prepare(run, 0.0);
    formula::SEQUENCEJOB& sequence = m_formulas.sequenceJob();
    sequence.count = run.count;
    sequence.doubleAbscissas = run.xDouble ? 1 : 0;
    sequence.xDouble = run.xDouble;
    sequence.xFloat = run.xFloat;
    sequence.values = run.values;
    sequence.timeIndexFromPoint = run.onStoredTimes ? 1 : 0;
    sequence.abscissasAreModelTimes = run.onStoredTimes ? 1 : 0;
    m_formulas.RunCalculationAndWait();
    // `sequence` is a reference, so this empties the project's own job, which would otherwise keep
    // referring to the caller's arrays.
    sequence = formula::SEQUENCEJOB{};
}

double ProjectFormulaRunner::RunPoint(const FormulaRun& run, int32_t point, double x)
{
    Prepare(run, x);
    double* system = m_formulas.systemValues();
    // Point 4 becomes number 5, and on stored times its time number is 5 as well.
    system[formula::SysIPoint] = point + 1;
    if (run.onStoredTimes)
        system[formula::SysITime] = point + 1;
    return m_formulas.RunCalculationAndWait();
}

double ProjectFormulaRunner::Integrate(const FormulaRun& run, double lower, double upper, int& status)
{
    Prepare(run, lower);
    m_formulas.setIntegration(-1, lower, upper);
    const double integral = m_formulas.RunCalculationAndWait();
    status = m_formulas.integrationStatus();
    // The request is answered: the next job is a plain calculation again.
    m_formulas.setIntegration(0, 0.0, 0.0);
    return integral;
}
