#pragma once

// Command identifiers that the frame and the application handle or place in
// their menus. The numbers are shared with the language resources.
namespace cmd {
// Application (project, windows, workspace).
constexpr int AppAbout = 57664;
constexpr int NewProject = 32776;
constexpr int FileNew = 57600;
constexpr int NewTimeGraph = 32782;
constexpr int NewCoordinateGraph = 32783;
constexpr int OpenProject = 57601;
constexpr int CloseProject = 57602;
constexpr int SaveProject = 57603;
constexpr int SaveProjectAs = 57604;
constexpr int FilePrint = 57607;
constexpr int FilePrintPreview = 57609;
constexpr int ExportModelData = 32781;
constexpr int ImportModelData = 32784;
constexpr int UpdateAllGraphs = 32822;
constexpr int OpenInformationWindow = 32801;
constexpr int ElementaryAnalysis = 32803;
constexpr int NonlinearFitting = 32816;
constexpr int Smoothing = 32821;
constexpr int ModelParameters = 32772;
constexpr int TimeLimits = 1059;
constexpr int AdditionalTimes = 32820;
constexpr int StartSimulation = 31000;
constexpr int ModelFunctionFile = 32775;
constexpr int ParameterEditorFile = 32774;
constexpr int FreeCurves = 32846;
constexpr int Formulas = 32819;
constexpr int Subroutines = 32824;
constexpr int GlobalParameters = 32813;
constexpr int Arrays = 32825;
constexpr int UserDllFunctions = 32812;
constexpr int ToggleFormulaTitles = 32860;
constexpr int DeleteModelData = 32807;
constexpr int UserManual = 32829;
constexpr int ModelManual = 32830;
constexpr int UpdateFormulaCurves = 32780;
constexpr int FxPrecision = 1187;
constexpr int AppExit = 57665;
constexpr int RecentFileFirst = 57616; // four entries
// Frame.
constexpr int WindowCascade = 57650;
constexpr int WindowTileHorizontally = 57651;
constexpr int WindowTileVertically = 57652;
constexpr int ViewToolBar = 59392;
constexpr int ViewStatusBar = 59393;
constexpr int Options = 32808;
constexpr int UserInterfaceLanguage = 32823;
constexpr int LanguageButton = 1328;
constexpr int SliderLimits = 1325;
constexpr int AnimationOptions = 1326;
constexpr int RunAnimation = 1327;
constexpr int CreateTextLabel = 32789;
constexpr int AddVerticalLine = 32790;
constexpr int AddHorizontalLine = 32791;
constexpr int DrawFreeLine = 32792;
// Entries the frame adds to the programming popup by the active child kind.
constexpr int InitializeArray = 41;
constexpr int ArrayProperties = 32779;
constexpr int ArrayViewOptions = 32778;
constexpr int ApplyArrayValues = 1218;
constexpr int LocalParameters = 32814;
constexpr int CurveFormatAndName = 32818;
constexpr int NameAndFormalParameters = 32817;
constexpr int EditorOptions = 43;
constexpr int Compile = 1217;
constexpr int ApplyCodeChanges = 1387;
constexpr int ShowProgrammingTools = 32815;
constexpr int ActivateGraphWindow = 22;
constexpr int OpenTableWindow = 23;
// A data table shows all stored data, or only the points its graph plots.
constexpr int ShowAllData = 21;
constexpr int ShowPlottedData = 30;
// A data table's "Fit table to visible contents" (F5 or Ctrl+R).
constexpr int FitTable = 32852;
// Editing commands of the text windows.
constexpr int EditClear = 57632;
constexpr int EditCopy = 57634;
constexpr int EditCut = 57635;
constexpr int EditFind = 57636;
constexpr int EditPaste = 57637;
constexpr int EditFindNext = 57640;
constexpr int EditReplace = 57641;
constexpr int EditSelectAll = 57642;
constexpr int EditUndo = 57643;
constexpr int EditRedo = 57644;
// First entries that identify the graph options popups.
constexpr int CreateFreeCurves = 32851;
constexpr int SelectFunctions = 1020;
constexpr int SelectFixedXFunctions = 1165;
constexpr int RenameGraph = 1061;
constexpr int DuplicateGraph = 32804;
constexpr int AxisAndSliderLimits = 1124;
constexpr int DeleteLegend = 1036;
constexpr int AddLegend = 1062;
constexpr int ShowTimeMarker = 1039;
constexpr int HideTimeMarker = 1040;
// Curves of a graph: copy, cut, delete, export, paste and import.
constexpr int CopyCurve = 32797;
constexpr int CutCurve = 32835;
constexpr int CutFormula = 32848;
constexpr int DeleteCurve = 1055;
constexpr int ExportCurve = 32800;
constexpr int PasteFreeCurve = 32798;
constexpr int PasteLinkedFreeCurve = 32858;
constexpr int PasteFormula = 32849;
constexpr int PasteTextLabel = 32832;
constexpr int PasteLine = 32834;
constexpr int PasteObjectGroup = 32841;
constexpr int ImportFreeCurves = 32799;
constexpr int ImportLinkedFreeCurves = 32856;
} // namespace cmd
