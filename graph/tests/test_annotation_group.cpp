/*
 * Selects a label and two lines into a group, following how its frame grows and what a mouse press
 * at a point starts before, during and after the group exists.
 */
#include "graph/AnnotationGroup.h"

#include <gtest/gtest.h>

namespace {

TEST(AnnotationGroup, FramesItsMembersAndDecidesWhatAPressStarts)
{
    AnnotationGroup group;
    EXPECT_EQ(group.BeginGroupDrag({50, 50}), AnnotationGroup::Press::SingleObject);

    group.SelectTextLabel(2, {10, 10, 40, 30}, true);
    // The frame lies one pixel outside the member's box on each side.
    EXPECT_EQ(group.rect(), (PixelRect{9, 9, 41, 31}));
    group.SelectLine(0, {100, 5, 120, 60}, false); // not extended
    EXPECT_EQ(group.rect(), (PixelRect{9, 9, 41, 31}));
    group.SelectLine(1, {100, 5, 120, 60}, true);
    EXPECT_EQ(group.rect(), (PixelRect{9, 4, 121, 61}));
    EXPECT_EQ(group.count(), 3);
    EXPECT_EQ(group.lines(), (std::vector<int32_t>{0, 1}));

    EXPECT_EQ(group.BeginGroupDrag({60, 40}), AnnotationGroup::Press::GroupDrag);
    // The right edge, 121, no longer belongs to the frame.
    EXPECT_EQ(group.BeginGroupDrag({121, 40}), AnnotationGroup::Press::ClearAndSingleObject);
    group.Clear();
    EXPECT_FALSE(group.exists());
    EXPECT_EQ(group.BeginGroupDrag({60, 40}), AnnotationGroup::Press::SingleObject);
}

} // namespace
