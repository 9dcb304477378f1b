#include "frame/ui/OptionsSheetStrings.h"

#include "platform/StringTable.h"

#include <mutex>

namespace frame {

namespace {

constexpr uint32_t sheetText(uint32_t control)
{
    return platform::DialogTextId(kOptionsSheetDialogId, control);
}

using namespace options_text;

const platform::StringEntry kOptionsSheetStrings[] = {
    {sheetText(FirstTabCaption + 0), "Graph fonts"},
    {sheetText(FirstTabCaption + 1), "Time (t) multiplier"},
    {sheetText(FirstTabCaption + 2), "Coordinate (x) multiplier"},
    {sheetText(FirstTabCaption + 3), "X axis title"},
    {sheetText(FirstTabCaption + 4), "Formulas"},
    {sheetText(FirstTabCaption + 5), "Code editor"},
    {sheetText(FirstTabCaption + 6), "Data import"},
    {sheetText(FirstTabCaption + 7), "Curve IDs"},
    {sheetText(FirstTabCaption + 8), "Number format"},
    {sheetText(CurrentGraph), "Apply to the current graph"},
    {sheetText(AllGraphs), "Apply to all existing graphs"},
    {sheetText(NewGraphs), "Apply to new graphs (make project default)"},
    {sheetText(NewProjects), "Apply to new projects (make Curvidor default)"},
    {sheetText(CurrentProgram), "Apply to the active code editor window"},
    {sheetText(AllPrograms), "Apply to all existing programs"},
    {sheetText(NewPrograms), "Apply to new programs (make project default)"},
    {sheetText(AllXGraphs), "Apply to all existing x-graphs"},
    {sheetText(NewXGraphs), "Apply to new x-graphs (make project default)"},
    {sheetText(Reset), "Reset"},
    {sheetText(ProgramDefault), "Set to current Curvidor default"},
    {sheetText(ProgramDefaults), "Set to current Curvidor defaults"},
    {sheetText(ProjectSetting), "Restore current project setting"},
    {sheetText(ProjectSettings), "Restore current project settings"},
};

} // namespace

void RegisterOptionsSheetStrings()
{
    static std::once_flag once;
    std::call_once(once, [] { platform::addBuiltInStrings(kOptionsSheetStrings); });
}

} // namespace frame
