#pragma once
// Formulas of a graph as the program makes a new one, and those that read
// the test model's functions.
#include "core/AppSettings.h"
#include "graph/ui/GraphView.h"
#include "program/GraphFormulas.h"

#include <string>

// A new formula of `view` named `name` computing `text`, its links made for
// `model`.
inline FormulaCurve TestFormula(const CGraphView& view, const std::string& name, const std::string& text,
                                const program::ModelSets& model = {})
{
    program::NewFormulaPlace place;
    place.model = model;
    place.format = view.formulas().defaultFormulaFormat();
    place.graph = view.windowNumber();
    place.windowDefaults = view.parts().settings.Settings(SettingCopy::Project).importOptions;
    FormulaCurve formula = program::NewFormula(name, place);
    formula.text = text;
    return formula;
}

// A formula of `view` reading the test model's functions; `ownPointCount` 0
// puts it on the model's stored times, a positive count on the graph's own
// grid.
inline FormulaCurve TestModelFormula(const CGraphView& view, const std::string& name, const std::string& text,
                                     int32_t ownPointCount)
{
    FormulaCurve formula = TestFormula(view, name, text, {true, 2});
    formula.eqData.ownPointCount = ownPointCount;
    return formula;
}
