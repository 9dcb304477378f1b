// The application's side of a formula calculation: its job records handed to
// the calculation worker, and the worker's end at shut-down.
#include "core/FormulaProject.h"
#include "core/GraphApp.h"
#include "formula/CalcContext.h"

double CGraphApp::RunCalculationAndWait()
{
    formula::CalcJobs jobs;
    jobs.sequence = m_pSequenceJob.get();
    jobs.fit = m_pFitJob.get();
    jobs.systemValues = m_systemValues.data();
    // Declared outside the branch because jobs keeps its address until the calculation call below.
    formula::ARRAYJOB arrayJob;
    if (m_pArrayJob) {
        const auto& arrays = m_userArrays.arrays;
        const auto number = m_pArrayJob - arrays.data();
        const bool userArray = number >= 0 && number < static_cast<long>(Formulas().userArrayCount());
        arrayJob.array = m_pArrayJob;
        // The number is the position among the user arrays: with 5 of them, position 4 is passed
        // as 4, while position 5 becomes -1.
        arrayJob.arrayNumber = userArray ? static_cast<int32_t>(number) : -1;
        jobs.array = &arrayJob;
    }
    formula::INTEGRATIONJOB integrationJob{m_integrationStatus, m_integrationLower, m_integrationUpper};
    jobs.integration = &integrationJob;
    m_calculationRunning = 1;
    const double result = Formulas().RunCalculationAndWait(*m_pCalcRequest, jobs, &m_host.dataLock());
    // The job record holds its own copy of the status, so the new value must be copied back; the
    // limits are only handed in.
    m_integrationStatus = integrationJob.status;
    m_calculationRunning = 0;
    return result;
}

void CGraphApp::EndCalculationWorker()
{
    // Without a formula project there is no worker to end.
    if (m_formulaProject)
        m_formulaProject->worker().EndCalculationWorker();
}
