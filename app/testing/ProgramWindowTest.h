#pragma once
// The started program with its graph of time functions, for tests of the
// program windows: the active program window and the view and frame of a
// document.
#include "app/testing/StartedProgram.h"
#include "graph/ui/GraphView.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramFrame.h"
#include "program/ui/ProgramView.h"
#include "program/ui/ProgramWindows.h"

class ProgramWindowTest : public StartedProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartedProgramTest::SetUp());
        graph = dynamic_cast<CGraphView*>(frame->GraphView(0));
        ASSERT_NE(graph, nullptr);
    }

    CProgramDoc* active() const { return dynamic_cast<CProgramDoc*>(frame->activeProgramDocument()); }
    CProgramView& viewOf(CProgramDoc& document) const
    {
        return *static_cast<CProgramView*>(document.GetViews().front());
    }
    CProgramFrame* frameOf(const CProgramDoc& document) const { return program->programWindows().frameOf(document); }

    CGraphView* graph = nullptr;
};
