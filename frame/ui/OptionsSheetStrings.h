#pragma once
// The texts the options sheet and all its pages share: the tab captions, the
// target boxes and the source buttons, by identifier of the sheet.
#include "frame/ui/DialogTexts.h"

#include <cstdint>

namespace frame {

constexpr uint32_t kOptionsSheetDialogId = 4110;

namespace options_text {
constexpr uint32_t FirstTabCaption = 1; // one per page, in the sheet's order
constexpr uint32_t CurrentGraph = 11;
constexpr uint32_t AllGraphs = 12;
constexpr uint32_t NewGraphs = 13;
constexpr uint32_t NewProjects = 14;
constexpr uint32_t CurrentProgram = 15;
constexpr uint32_t AllPrograms = 16;
constexpr uint32_t NewPrograms = 17;
constexpr uint32_t AllXGraphs = 18;
constexpr uint32_t NewXGraphs = 19;
constexpr uint32_t Reset = 21;
constexpr uint32_t ProgramDefault = 22;
constexpr uint32_t ProgramDefaults = 23;
constexpr uint32_t ProjectSetting = 24;
constexpr uint32_t ProjectSettings = 25;
} // namespace options_text

// Their texts, read in the active language; the English table goes into the
// built-in strings on first use.
extern const DialogTexts OptionsSheetText;

} // namespace frame
