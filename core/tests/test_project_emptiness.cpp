/*
 * Checks ProjectIsEmpty against a table in which a row changes at most one field of a default
 * ProjectContents. The contents are built afresh for each row, so a wrong result points to a
 * single field, which the row's label names.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/project/ProjectEmptiness.h"

namespace {

struct EmptinessCase {
    const char* what;
    std::function<void(ProjectContents&)> fill;
    bool empty;
};

// Whatever a replaced or closed project would lose makes it not empty: the
// programs, parameters and arrays as much as a graph window.
TEST(ProjectEmptiness, EachPartThatCouldBeLostCounts)
{
    // The first row fixes that the defaults count as empty. A field added to ProjectContents is
    // covered only once it has a row of its own here.
    const EmptinessCase cases[] = {
        {"nothing", [](ProjectContents&) {}, true},
        {"started", [](ProjectContents& c) { c.started = true; }, false},
        {"model", [](ProjectContents& c) { c.modelLoaded = true; }, false},
        {"data", [](ProjectContents& c) { c.storedTimes = 1; }, false},
        {"graph", [](ProjectContents& c) { c.graphWindows = 1; }, false},
        {"information", [](ProjectContents& c) { c.infoTextOrWindow = true; }, false},
        {"library function", [](ProjectContents& c) { c.libraryFunctions = 1; }, false},
        {"additional times", [](ProjectContents& c) { c.additionalTimes = true; }, false},
        {"subroutine", [](ProjectContents& c) { c.subroutines = 1; }, false},
        {"global parameter", [](ProjectContents& c) { c.globalParameters = 1; }, false},
        {"array", [](ProjectContents& c) { c.userArrays = 1; }, false},
    };
    for (const EmptinessCase& c : cases) {
        ProjectContents contents;
        c.fill(contents);
        EXPECT_EQ(ProjectIsEmpty(contents), c.empty) << c.what;
    }
}

} // namespace
