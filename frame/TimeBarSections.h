#pragma once
// The time bar in the project file: the main frame's time state and the
// check states new graphs take (W14), and the animation settings (W12).
// Words the program keeps nowhere (the mode word and the words new graph
// windows take over) stay as the file held them.
#include "core/project/ProjectImage.h"
#include "frame/GraphRegistry.h"
#include "frame/TimeBar.h"

namespace frame {

void CaptureTimeBar(const SliderState& slider, const SyncDefaults& sync, TimeBarState& section);
void RestoreTimeBar(const TimeBarState& section, SliderState& slider, SyncDefaults& sync);

TimeBarAnimation AnimationSection(const AnimationSettings& settings);
AnimationSettings AnimationOf(const TimeBarAnimation& section);

} // namespace frame
