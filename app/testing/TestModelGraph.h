#pragma once
// The test model run in the started program, and its time graph with a
// model curve at a fixed coordinate and two formulas.
#include "app/testing/StartedProgram.h"
#include "app/testing/TestModelFormulas.h"
#include "graph/ui/GraphView.h"
#include "platform/testing/TestLibraries.h"

#include <gtest/gtest.h>

// Loads the test model and runs it to the end of the run's thread; it
// stores `points` times 0, 0.1, ..., its f(t) function 1 is ten times the
// time and its f(x,t) function 0 at node 0 is the time itself.
inline void RunTestModel(ModelHost& host, int32_t points)
{
    ASSERT_EQ(host.LoadModelLibrary(testLibraryFile("TestModel")), 1);
    host.setEditorCalled(true);
    *static_cast<int32_t*>(host.model().records[0].params[0].value) = points;
    host.StartStopSimulation(false, true);
    host.WaitForSimulation();
    host.FinishEndedSimulation();
}

class TestModelGraphTest : public StartedProgramTest {
protected:
    // The test model run (RunTestModel), taken over as at a tick.
    void LoadAndRun(int32_t points)
    {
        ASSERT_NO_FATAL_FAILURE(RunTestModel(app->host(), points));
        frame->TakeOverModelData(true);
    }
    // The first graph, a time graph, with the model curve of function 0 at
    // x = 0, the formula "twice" (2*t on the stored times) and the formula
    // "own" (3 on `ownPoints` points of its own); null when it is no time graph.
    CGraphView* TimeGraphWithCurves(int32_t ownPoints)
    {
        auto* view = dynamic_cast<CGraphView*>(frame->graphs().views().front());
        if (!view || !view->isTimeGraph())
            return nullptr;
        CurvePipeline pipeline = view->Pipeline();
        pipeline.AddFixedXCurve(0, 0.0, 0, "");
        pipeline.LoadModelCurve(0);
        view->formulas().AppendFormula(TestModelFormula(*view, "twice", "y = 2*t", 0), true);
        view->formulas().AppendFormula(TestModelFormula(*view, "own", "y = 3", ownPoints), true);
        view->formulas().RecompileFormulas();
        return view;
    }
};
