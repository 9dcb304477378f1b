/*
 * Hands the English texts of the graph windows to the platform's string table, each paired with
 * its identifier from graphString. Code that shows a text can then ask for it by number, and a new
 * text needs both a constant in the header and an entry here.
 */
#include "graph/GraphStrings.h"

#include "platform/StringTable.h"

#include <array>

void RegisterGraphStrings()
{
    // The stated size has to match the list: too small does not compile, too large leaves empty
    // entries at the end. The placeholders bind the callers' arguments: XBelowLayer takes the x
    // value as text, the layer number as an integer, then the minimum as text. Dialog texts carry
    // the dialog number in the upper 16 bits, so 4202 with 1001 gives 275383273, clear of the
    // plain four-digit identifiers.
    static constexpr std::array<platform::StringEntry, 26> entries = {{
        {graphString::DeleteGraphQuestion, "Do you want to delete \"%s\"?"},
        {graphString::DeleteGraphCaption, "Delete a graph window"},
        {graphString::DataTableTitleStart, "Data - "},
        {graphString::DataTableTitleEnd, ""},
        {graphString::TimeMarkerOnlyInTimeGraphs, "The current time marker can only be shown in time graphs."},
        {graphString::ShowTimeMarker, "Show current time marker"},
        {graphString::HideTimeMarker, "Hide current time marker"},
        {graphString::SelectTimeFunctions, "Select f(t) functions..."},
        {graphString::SelectCoordinateFunctions, "Select f(x,t=const) functions..."},
        {graphString::MaximumPoints, "Maximum number of points"},
        {graphString::GraphTitleCaption, "Title of graph No. %d"},
        {graphString::LinkedFormulasCaption, "Formulas linked to the current formula"},
        {graphString::FixedXOnlyInTimeGraphs, "The f(x=const,t) functions can only be shown in time graphs."},
        {graphString::TimeFunctionsCaption, "Model f(t) functions"},
        {graphString::FixedTimeFunctionsCaption, "Model f(x,t=const) functions"},
        {graphString::ChangeXValue, "Change X value..."},
        {graphString::CoordinateFunctionsCaption, "Model f(x,t) functions"},
        {graphString::XBelowLayer,
         "When x = %s, functions belonging to layer No. %d can not be selected, because this x value is less than the "
         "minimum coordinate of that layer (xMin = %s)."},
        {graphString::XAboveLayer,
         "When x = %s, functions belonging to layer No. %d can not be selected, because this x value is greater than "
         "the maximum coordinate of that layer (xMax = %s)."},
        {graphString::DeleteCurveItem, "Delete curve"},
        {graphString::DeleteAllFixedXQuestion, "Do you want to delete all f(x=const,t) functions of this graph?"},
        {graphString::LineValueX, "X = "},
        {graphString::LineValueY, "Y = "},
        {graphString::LineValueT, "t = "},
        {graphString::FreeCurveListCaption, "Free curves of the current graph"},
        {graphString::TimeFunctionListCaption, "Model f(t) functions"},
    }};
    platform::addBuiltInStrings(entries);
}
