/*
 * Numbers that the menu entries built in GraphContextMenu.cpp carry beside their text identifiers.
 * A number has to be unique within one menu, not across all of them, and 0 must stay free because
 * separators use it.
 */
#pragma once
// Command identifiers of a graph window's context menus and its legend.
namespace graphCmd {
constexpr int AddLegendHere = 1034;
constexpr int DeleteLegend = 1036;
// Shared by curves, free lines, straight lines and the time marker under different texts, so the
// number alone does not tell which object is meant.
constexpr int FormatSelectedObject = 1037;
constexpr int ShowTimeMarker = 1039;
constexpr int HideTimeMarker = 1040;
constexpr int CurrentTimeValue = 1041;
// Equal to LabelOptions; the two must not meet in one menu, nor may their menus' commands be
// handled as one set.
constexpr int NewTextLabel = 1032;
// Commands of a text label's own menu.
constexpr int EditLabelText = 1033;
constexpr int LabelOptions = 1032; // the label's own, apart from the view's NewTextLabel
constexpr int DeleteLabel = 1021;
constexpr int CopyLabel = 32831;
constexpr int CutLabel = 32836;
constexpr int AddVerticalLine = 1043;
constexpr int AddHorizontalLine = 1044;
constexpr int DeleteStraightLine = 1046;
constexpr int DeleteCurve = 1055;
constexpr int RescaleX = 1056;
constexpr int RescaleY = 1057;
constexpr int RescaleBoth = 1058;
constexpr int AddLegend = 1062;
constexpr int LegendOptions = 1076;
constexpr int RebuildLegend = 1078;
constexpr int DrawLine = 1081;
constexpr int DeleteFreeLine = 1084;
constexpr int AxisAndSliderLimits = 1124;
// Stands for f(t) functions on a time graph and for f(x,t=const) functions on others.
constexpr int SelectFunctions = 1020;
constexpr int SelectFixedXFunctions = 1165;
constexpr int OpenTableWindow = 23;
constexpr int MarginsAndAxisOptions = 32786;
constexpr int XAxisOptions = 32787;
constexpr int YAxisOptions = 32788;
constexpr int CopyCurve = 32797;
constexpr int PasteFreeCurve = 32798;
constexpr int ExportCurveData = 32800;
constexpr int CurveDataAnalysis = 32803;
// Serves both "Formula..." on a formula's curve and "Create a formula..." on empty space.
constexpr int Formula = 32810;
constexpr int FormulasList = 32819;
constexpr int CopyLine = 32833;
constexpr int CutCurve = 32835;
constexpr int CutLine = 32837;
constexpr int CopyObjectGroup = 32838;
constexpr int CutObjectGroup = 32839;
constexpr int DeleteObjectGroup = 32840;
constexpr int ObjectGroupPosition = 32842;
constexpr int ChangeLineShape = 32843;
constexpr int ConvertToFreeLine = 32844;
constexpr int ConvertToFunctionGraph = 32845;
constexpr int FreeCurvesList = 32846;
constexpr int CopyFormula = 32847;
constexpr int CutFormula = 32848;
constexpr int XDatasets = 32850;
constexpr int CreateFreeCurves = 32851;
constexpr int CreateLinkedFreeCurves = 32859;
} // namespace graphCmd
