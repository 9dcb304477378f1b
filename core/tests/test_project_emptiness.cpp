#include <gtest/gtest.h>

#include <functional>

#include "core/project/ProjectEmptiness.h"

namespace {

struct EmptinessCase {
    const char* what;
    std::function<void(ProjectContents&)> fill;
    bool emptyBeforeReplacing;
    bool emptyBeforeClosing;
};

TEST(ProjectEmptiness, ProgramsParametersAndArraysCountOnlyBeforeClosing)
{
    const EmptinessCase cases[] = {
        {"nothing", [](ProjectContents&) {}, true, true},
        {"started", [](ProjectContents& c) { c.started = true; }, false, false},
        {"model", [](ProjectContents& c) { c.modelLoaded = true; }, false, false},
        {"data", [](ProjectContents& c) { c.storedTimes = 1; }, false, false},
        {"graph", [](ProjectContents& c) { c.graphWindows = 1; }, false, false},
        {"information", [](ProjectContents& c) { c.infoTextOrWindow = true; }, false, false},
        {"library function", [](ProjectContents& c) { c.libraryFunctions = 1; }, false, false},
        {"additional times", [](ProjectContents& c) { c.additionalTimes = true; }, false, false},
        {"subroutine", [](ProjectContents& c) { c.subroutines = 1; }, true, false},
        {"global parameter", [](ProjectContents& c) { c.globalParameters = 1; }, true, false},
        {"array", [](ProjectContents& c) { c.userArrays = 1; }, true, false},
    };
    for (const EmptinessCase& c : cases) {
        ProjectContents contents;
        c.fill(contents);
        EXPECT_EQ(ProjectIsEmpty(contents, EmptinessCheck::BeforeReplacing), c.emptyBeforeReplacing) << c.what;
        EXPECT_EQ(ProjectIsEmpty(contents, EmptinessCheck::BeforeClosing), c.emptyBeforeClosing) << c.what;
    }
}

} // namespace
