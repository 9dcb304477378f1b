#pragma once
// What the two parameters commands share: where their dialogs calculate
// expressions (the active graph for the global parameters of the main menu,
// else the program of a program window with its graph), what a calculation
// does to the rest of the project (the subroutines compiled against the
// installed parameters, the program windows refreshed, the dependent curves
// computed), and the ports of the dialog that both fill alike.
#include "program/ParameterExpression.h"
#include "program/ui/ParmDialog.h"

class CGraphView;
class QObject;
class CProgramDoc;
class ProgramWindows;

namespace program {

// The scope of the global parameters of the main menu: `graph`, or none.
ExpressionScope GraphScope(CGraphView* graph);
// The scope of `document`'s parameters: its program with its formula's
// graph, or, for a subroutine, `activeGraph`.
ExpressionScope ProgramScope(CProgramDoc& document, CGraphView* activeGraph);
// The main frame's active graph window, null for none.
CGraphView* ActiveGraph(const ProgramWindows& windows);
// The graph the scope of `document` (the main menu's global parameters
// without one) sees, null for none.
CGraphView* ScopeGraph(CProgramDoc* document, CGraphView* activeGraph);
// While `dialog` is open, `calculation` learns when `graph` goes.
void ForgetGraphWhenItGoes(CGraphView* graph, ParameterCalculation& calculation, QObject& dialog);

ParameterCalculation::Hooks CalculationHooks(ProgramWindows& windows, const ExpressionScope& scope);

// The ports of the parameter value format, the names the parameters meet,
// the calculation and Cancel.
CParmDialog::Ports CommonParameterPorts(ProgramWindows& windows, ParameterCalculation* calculation);

} // namespace program
