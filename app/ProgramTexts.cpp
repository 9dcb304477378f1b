/*
 * Runs the text registration of each listed part of the program in one pass, from the frame and
 * core to graphs, tables, programs and analysis. It keeps no state and returns nothing, so a
 * caller learns nothing of how a registration went.
 */
#include "app/ProgramTexts.h"

#include "app/DocumentTemplates.h"

#include "analysis/AnalysisStrings.h"
#include "analysis/FitDialogStrings.h"
#include "analysis/FitStrings.h"
#include "core/CoreStrings.h"
#include "core/ModelHostStrings.h"
#include "core/project/ProjectFileStrings.h"
#include "frame/DialogStrings.h"
#include "frame/FrameStrings.h"
#include "frame/MenuLayout.h"
#include "frame/TimeLimitsStrings.h"
#include "graph/AxisSheetStrings.h"
#include "graph/CurveTransferMessages.h"
#include "graph/FreeCurvesDialogLogic.h"
#include "graph/GraphContextMenu.h"
#include "graph/GraphStrings.h"
#include "graph/LineStrings.h"
#include "graph/XDatasetDialogLogic.h"
#include "program/ArrayStrings.h"
#include "program/ProgramStrings.h"
#include "tables/DataTableStrings.h"
#include "tables/GridStrings.h"
#include "tables/ModelDataStrings.h"
#include "tables/XDatasetLinkChoice.h"

// A part that brings its own texts needs both its header above and its call here; with the header
// alone its texts would wait until some other code registers them.
void RegisterProgramTexts()
{
    frame::RegisterFrameStrings();
    frame::RegisterMenuStrings();
    RegisterDocumentTemplateTexts();
    frame::RegisterDialogStrings();
    frame::RegisterTimeLimitsStrings();
    RegisterCoreStrings();
    RegisterModelHostStrings();
    // Also runs before each lookup of a project text in ProjectCommands.cpp, so it has to bear
    // being called repeatedly.
    RegisterProjectFileStrings();
    RegisterGraphStrings();
    RegisterContextMenuStrings();
    RegisterAxisSheetStrings();
    RegisterCurveTransferStrings();
    freecurves::RegisterFreeCurvesStrings();
    RegisterLineStrings();
    xdatasets::RegisterXDatasetStrings();
    tables::RegisterDataTableStrings();
    tables::RegisterGridStrings();
    RegisterModelDataStrings();
    linkdialog::RegisterLinkDialogStrings();
    program::RegisterProgramStrings();
    program::RegisterArrayStrings();
    RegisterAnalysisStrings();
    RegisterFitStrings();
    RegisterFitDialogStrings();
}
