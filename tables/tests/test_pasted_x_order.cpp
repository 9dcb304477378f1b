/*
 * Runs pasted X values through CheckPastedXOrder and compares both the surviving set and the
 * rejection text with a table of cases. Every case starts from the same five ascending values and
 * pastes a run of consecutive points. The check marks refused entries in the pasted list itself;
 * the test then stores the unmarked ones, so the check sees old values throughout.
 */
#include "tables/PastedXOrder.h"

#include "frame/FrameStrings.h"
#include "tables/DataTableStrings.h"

#include <gtest/gtest.h>

using namespace tables;

namespace {

struct Case {
    const char* what;
    int32_t firstPoint;
    std::vector<double> pasted;
    std::vector<double> stays; // the set afterwards
    std::string message;       // of the last rejection, empty for none
};

} // namespace

TEST(PastedXOrder, RejectsValuesThatBreakTheOrderAndThoseLeftAboveTheirNeighbour)
{
    frame::RegisterFrameStrings();
    RegisterDataTableStrings();
    const std::vector<double> set = {0, 10, 20, 30, 40};
    // In the second case 22 at point 2 fails against the pasted 25 before it. With 22 gone, the
    // stored 20 follows 25, so 25 falls too, yet the message is the one for 22.
    const std::vector<Case> cases = {
        {"one out of order",
         0,
         {1, 2, 5, 3},
         {1, 2, 5, 30, 40},
         "Cell at row 4, column 2 assigned illegal value 3.  X[4] can not be less than X[3] = 5. "
         "Previous value restored."},
        {"the later of a pair, then the earlier",
         1,
         {25, 22},
         {0, 10, 20, 30, 40},
         "Cell at row 3, column 2 assigned illegal value 22.  X[3] can not be less than X[2] = 25. "
         "Previous value restored."},
        {"above the stored next, then the earlier",
         2,
         {33, 45},
         {0, 10, 20, 30, 40},
         "Cell at row 4, column 2 assigned illegal value 45.  X[4] can not be greater than X[5] = 40. "
         "Previous value restored."},
        {"equal neighbours pass", 1, {0, 20}, {0, 0, 20, 30, 40}, ""},
        {"the last point has no upper neighbour", 4, {99}, {0, 10, 20, 30, 99}, ""},
    };
    for (const Case& test : cases) {
        std::vector<double> x = set;
        std::vector<PastedX> pasted;
        for (size_t k = 0; k < test.pasted.size(); ++k) {
            const int32_t point = test.firstPoint + static_cast<int32_t>(k);
            // Points count from 0 and the message's X index from 1: point 3 is reported as X[4].
            pasted.push_back({point, point + 3, test.pasted[k]});
        }
        const auto rejection =
            CheckPastedXOrder(pasted, static_cast<int32_t>(x.size()), [&](int32_t i) { return x[size_t(i)]; });
        for (const PastedX& p : pasted)
            if (!p.rejected)
                x[size_t(p.point)] = p.value;
        EXPECT_EQ(x, test.stays) << test.what;
        EXPECT_EQ(rejection ? XOrderMessage(*rejection, 2, "%-.6g", 1.0) : "", test.message) << test.what;
    }
}
