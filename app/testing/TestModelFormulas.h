#pragma once
// Formulas of a graph that read the test model's functions, as the program
// makes them.
#include "graph/ui/GraphView.h"
#include "program/GraphFormulas.h"

#include <string>

// A formula of `view` named `name` computing `text`; `ownPointCount` 0 puts
// it on the model's stored times, a positive count on the graph's own grid.
inline FormulaCurve TestModelFormula(const CGraphView& view, const std::string& name, const std::string& text,
                                     int32_t ownPointCount)
{
    program::NewFormulaPlace place;
    place.model = {true, 2}; // the test model's functions
    place.format = view.defaultFormulaFormat();
    place.graph = view.windowNumber();
    FormulaCurve formula = program::NewFormula(name, place);
    formula.text = text;
    formula.eqData.ownPointCount = ownPointCount;
    return formula;
}
