/*
 * Passes a live time bar through its stored section and back, then compares a second capture with
 * the first. Animation settings make the same trip, where equal sections show that nothing stored
 * was lost.
 */
#include "frame/TimeBarSections.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeBarSections, TheLiveTimeBarGoesToItsSectionsAndBack)
{
    frame::SliderState slider;
    slider.currentTime = 2.5;
    slider.timeLimits[0] = 1;
    slider.timeLimits[1] = 4;
    slider.sliderLimits[0] = 0;
    slider.sliderLimits[1] = 10;
    slider.xLimits[0] = 3;
    slider.xLimits[1] = 7;
    frame::SyncDefaults sync{0, 1, 2, 1};
    TimeBarState section;
    section.mode = 7; // kept as read
    section.newGraphWords = {1, 2, 3};
    frame::CaptureTimeBar(slider, sync, section);
    EXPECT_EQ(section.times, (std::array<double, 7>{2.5, 1, 4, 0, 10, 3, 7}));
    EXPECT_EQ(section.autoCheck, 0);
    EXPECT_EQ(section.shiftCheck, 1);
    EXPECT_EQ(section.tSyncCheck, 2);
    EXPECT_EQ(section.mode, 7);
    EXPECT_EQ(section.newGraphWords, (std::array<int32_t, 3>{1, 2, 3}));

    frame::SliderState read;
    frame::SyncDefaults readSync;
    frame::RestoreTimeBar(section, read, readSync);
    // The copy carries over mode and newGraphWords, which a capture leaves alone. Starting from an
    // empty section would make the comparison fail on those two fields.
    TimeBarState again = section;
    frame::CaptureTimeBar(read, readSync, again);
    EXPECT_EQ(again, section);
    EXPECT_EQ(readSync.xSyncAll, 1) << "not in the file";

    // The two structures order their numbers differently: 20000 leads the settings but comes third
    // in the section.
    frame::AnimationSettings animation{20000, 500, 40000, 40, 0.5, false, true};
    const TimeBarAnimation stored = frame::AnimationSection(animation);
    EXPECT_EQ(stored, (TimeBarAnimation{500, 40000, 20000, 40, 0.5, 0, 1}));
    EXPECT_EQ(frame::AnimationSection(frame::AnimationOf(stored)), stored);
    EXPECT_EQ(frame::AnimationSection(frame::AnimationSettings{}), TimeBarAnimation{}) << "the same defaults";
}

} // namespace
