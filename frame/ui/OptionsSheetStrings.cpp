/*
 * Holds the English table of the texts shared by the options sheet and its pages, and the object
 * that looks them up by identifier.
 */
#include "frame/ui/OptionsSheetStrings.h"

#include "platform/StringTable.h"

namespace frame {

namespace {

using namespace options_text;

// Captions are numbered from FirstTabCaption in page order, so nine pages take 1 to 9. Only 10 is
// free after them: an eleventh page would run into CurrentGraph, which is 11. The target texts
// come in variants for graphs, programs and x-graphs, from which a page chooses through
// TargetTexts.
const platform::StringEntry kOptionsSheetStrings[] = {
    {FirstTabCaption + 0, "Graph fonts"},
    {FirstTabCaption + 1, "Time (t) multiplier"},
    {FirstTabCaption + 2, "Coordinate (x) multiplier"},
    {FirstTabCaption + 3, "X axis title"},
    {FirstTabCaption + 4, "Formulas"},
    {FirstTabCaption + 5, "Code editor"},
    {FirstTabCaption + 6, "Data import"},
    {FirstTabCaption + 7, "Curve IDs"},
    {FirstTabCaption + 8, "Number format"},
    {CurrentGraph, "Apply to the current graph"},
    {AllGraphs, "Apply to all existing graphs"},
    {NewGraphs, "Apply to new graphs (make project default)"},
    {NewProjects, "Apply to new projects (make Curvidor default)"},
    {CurrentProgram, "Apply to the active code editor window"},
    {AllPrograms, "Apply to all existing programs"},
    {NewPrograms, "Apply to new programs (make project default)"},
    {AllXGraphs, "Apply to all existing x-graphs"},
    {NewXGraphs, "Apply to new x-graphs (make project default)"},
    {Reset, "Reset"},
    {ProgramDefault, "Set to current Curvidor default"},
    {ProgramDefaults, "Set to current Curvidor defaults"},
    {ProjectSetting, "Restore current project setting"},
    {ProjectSettings, "Restore current project settings"},
};

} // namespace

// Stays below the table, because objects of one file are initialized in the order of their
// definitions.
const DialogTexts OptionsSheetText(kOptionsSheetDialogId, kOptionsSheetStrings);

} // namespace frame
