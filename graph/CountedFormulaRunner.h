#pragma once
// A graph's way to the formula runner that knows while one of the graph's
// formulas is being computed: the job writes into the graph's curves, and
// its wait answers events (a Break dialog, the long step of an open), so the
// graph has to stay until the job ends.
#include "graph/FormulaRunner.h"

class CountedFormulaRunner : public FormulaRunner {
public:
    explicit CountedFormulaRunner(FormulaRunner& runner)
        : m_runner(runner)
    {
    }

    // A job of the graph is being computed.
    bool running() const { return m_running > 0; }

    bool Busy() const override { return m_runner.Busy(); }
    void Postponed() override { m_runner.Postponed(); }
    void RunSequence(const FormulaRun& run) override
    {
        const Running running(m_running);
        m_runner.RunSequence(run);
    }
    double RunPoint(const FormulaRun& run, int32_t point, double x) override
    {
        const Running running(m_running);
        return m_runner.RunPoint(run, point, x);
    }
    double Integrate(const FormulaRun& run, double lower, double upper, int& status) override
    {
        const Running running(m_running);
        return m_runner.Integrate(run, lower, upper, status);
    }

private:
    // Jobs nest: a Break dialog's events may ask for another point.
    class Running {
    public:
        explicit Running(int& count)
            : m_count(count)
        {
            ++m_count;
        }
        ~Running() { --m_count; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        int& m_count;
    };

    FormulaRunner& m_runner;
    int m_running = 0;
};
