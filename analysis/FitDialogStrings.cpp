/*
 * Supplies the English texts of the fitting dialogs: captions, questions, refusals, menu items,
 * grid headings and the pieces of the results report. Each text is paired with a numeric id in one
 * constant table, which is handed to the platform string table in a single call. The only state
 * kept between calls is a once flag, so repeated calls add this table one time, while the
 * registration of the related fit strings is invoked on every call. Registration has to come
 * before the first lookup that relies on these texts.
 */
#include "analysis/FitDialogStrings.h"

#include <mutex>

#include "analysis/FitStrings.h"
#include "platform/StringTable.h"

// Can be called from several places and threads: the first caller adds the table, and callers
// arriving meanwhile wait until it is complete, so none returns with this table half registered.
// The using-directive stays inside the function, which keeps short constant names such as ZeroE or
// UseColumn out of the rest of the file.
void RegisterFitDialogStrings()
{
    using namespace fitDialogString;
    // Ids 2028 to 2036 follow a pattern: three kinds, f(t), f(x,t) and f(x), each with the scopes
    // same function, same graph and all. So 2032 = 2028 + 3 * 1 + 1 is f(x,t) in the same graph;
    // reordering breaks any arithmetic on them. The compiler does not report two entries with one
    // id. Placeholders are a contract with the formatting code: %d needs an int, %s text already
    // formatted, and ReportRmsError a double. Spaces and line ends count too:
    // ReportParameterHeader ends without a line break, so ReportValueHeader appended to it
    // continues the same line.
    static constexpr platform::StringEntry entries[] = {
        {DatasetOptionsCaption, "Fitted dataset options"},
        {DatasetOptionsReadOnlyCaption,
         "Fitted dataset options (editing is not allowed, because fitting is in progress)"},
        {RangeIsTAxisRange, "Fitting range coincides with the t axis range of the graph"},
        {RangeIsXAxisRange, "Fitting range coincides with the x axis range of the graph"},
        {2028, "All f(t) datasets corresponding to the same fitting function"},
        {2029, "All f(t) datasets plotted in the same graph"},
        {2030, "All f(t) datasets"},
        {2031, "All f(x,t) datasets corresponding to the same fitting function"},
        {2032, "All f(x,t) datasets plotted in the same graph"},
        {2033, "All f(x,t) datasets"},
        {2034, "All f(x) datasets corresponding to the same fitting function"},
        {2035, "All f(x) datasets plotted in the same graph"},
        {2036, "All f(x) datasets"},
        {ZeroE, "The selected error factor calculation rule does not allow zero value of e."},
        {ZeroF, "The selected error factor calculation rule does not allow zero value of f."},
        {ZeroEAndF,
         "In the case of selected error factor calculation rule, e and f can not be simultaneously equal to "
         "zero."},
        {TMinAboveTMax, "tMin can not be greater than tMax."},
        {DeleteModelDataCaption, "Do you want to delete all model data?"},
        {CurrentParameter, "Current parameter:"},
        {CurrentGlobal, "Current global parameter (No. %d):"},
        {CurrentLocal, "Current local parameter (No. %d):"},
        {CurrentModel, "Current model parameter (No. %d):"},
        {CurrentValueName, "Current value"},
        {LowerBoundName, "Lower bound"},
        {UpperBoundName, "Upper bound"},
        {InitialValueName, "Initial value"},
        {RestoreInitialQuestion,
         "Do you want to restore initial values of all parameters that are visible in the "
         "window \"Nonlinear least squares fitting\"?"},
        {ReplaceInitialQuestion,
         "Do you want to replace the initial values of all parameters (including the ones "
         "that are not visible in the window \"Nonlinear least squares fitting\") with "
         "current values?"},
        {RefusedWhileFitting, "Fitting is in progress. Fitting options can not be modified during fitting."},
        {OptionsReadOnly, "(editing is not allowed, because fitting is in progress)"},
        {EditFormulaItem, "Edit formula..."},
        {FormulasCaption, "Formulas"},
        {FormulaNeedsGraph,
         "In order to create a new formula or select an existing one, you must first select a "
         "graph to which that formula belongs."},
        {ModelFunctionNeedsGraph,
         "In order to plot a new model function or select an existing one, you must first "
         "select a graph where it is plotted."},
        {ModelFtList, "Model f(t) functions:\nNo. and name"},
        {ModelFxList, "Model f(x,t) functions:\nNo. and name"},
        {CurveFormatItem, "Curve format and name..."},
        {CopyCurveItem, "Copy curve\tCtrl+C"},
        {DeleteCurveItem, "Delete curve"},
        {ReportTitle, "                Nonlinear least squares fitting results\r\n"},
        {ReportIterations, "Total number of iterations: %d\r\n"},
        {ReportSse, "Sum of squared errors (taking into account weight factors): %s\r\n"},
        {ReportSsePerDf, "Reduced sum of squared errors (SSE / df): %s\r\n"},
        {GlobalKind, "G "},
        {LocalKind, "L "},
        {ModelKind, "M "},
        {ReportPoints, "Number of fitted points (n): %s\r\n"},
        {ReportParameters, "Number of varied parameters (m): %s\r\n"},
        {ReportDegrees, "Number of degrees of freedom (df = n - m): %s\r\n\r\n"},
        {ReportChi2, "Chi-squared = %s\r\n"},
        {ReportReducedChi2, "Reduced chi-squared (Chi^2 / df): %s\r\n"},
        {ReportChi2P,
         "Probability for the chi-squared to be less than the obtained value,\r\n     given that the "
         "fit model is correct, P(Chi^2|df) = %s\r\n"},
        {ErrorsAreSdRefused,
         "Error factors can not be equal to inverse standard deviations of fitted Y values, "
         "because SSE of some fitted datasets is divided by the number of points."},
        {DivideBySdRefused,
         "SSE can not be divided by the number of points, because error factors should be equal "
         "to inverse standard deviations of fitted Y values (as specified in \"General options\")."},
        {ModelParameterQuestion,
         "When a model parameter value is changed in the nonlinear fitting dialog window, all "
         "model data is deleted. Do you want to accept the new value and delete the model "
         "data?"},
        {IllegalParameter, "Parameter"},
        {IllegalAssigned, "assigned illegal value"},
        {IllegalRestored, "Previous value restored."},
        {ParameterName, "Name     "},
        {ParameterKind, "G/L/M"},
        {ParameterValue, "Value                   "},
        {ParameterVary, "Vary?"},
        {ParameterUncertainty, "Uncertainty          "},
        {ParameterNumber, " No. "},
        {RemoveButton, "Remove"},
        {RemoveRowButton, "Remove No. %d"},
        {FunctionGraph, "Graph"},
        {FunctionName, "Function"},
        {DatasetTMin, "tMin    "},
        {DatasetTMax, "tMax    "},
        {DatasetXMin, "xMin    "},
        {DatasetXMax, "xMax    "},
        {UseColumn, "Use?"},
        {NumberColumn, "No."},
        {FittingRangeGroup, "Fitting range of the selected dataset (No. %d):"},
        {SelectAll, "Select All"},
        {DeselectAll, "Deselect All"},
        {DatasetOptionsItem, "Dataset options..."},
        {RemoveFormulaItem, "Remove formula"},
        {RemoveModelFunctionItem, "Remove model function"},
        {RemoveParameterItem, "Remove parameter"},
        {RemoveDatasetItem, "Remove dataset"},
        {CopyFormulaItem, "Copy formula"},
        {DatasetName, "Name     "},
        {DeleteAllFormulasQuestion, "Do you want to delete all formulas of this graph?"},
        {DeleteAllModelFunctionsQuestion, "Do you want to delete all plots of model functions of this graph?"},
        {ReportParameterHeader,
         "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -\r\nParameter"},
        {ReportValueHeader,
         "      Value          Error\r\n- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - "
         "-\r\n"},
        {DeleteFormulasQuestion, "Do you want to delete the selected formulas from this graph?"},
        {DatasetsLabel, "Fitted datasets corresponding to the selected fitting function:"},
        {DatasetsLabelNumbered, "Fitted datasets corresponding to the selected fitting function (No. %d):"},
        {FreeCurveList, "Free curves:\nNo. and name"},
        {FormulaList, "Formulas:\nNo. and name"},
        {WeightingCaption, "Selection of an error-weighting dataset"},
        {ReportRmsError, "Root-mean-square error (sqrt(SSE/n)): %-.6g\r\n"},
        {RangeStartT, "tMin ="},
        {RangeEndT, "tMax ="},
        {RangeStartX, "xMin ="},
        {RangeEndX, "xMax ="},
    };
    // Static, so that one flag serves all calls; an automatic flag would be new each time and the
    // table would be added again on every call. Its own initialization needs no lock, because
    // once_flag has a constexpr constructor.
    static std::once_flag once;
    // The lambda names the table without capturing it, which works because entries has static
    // storage; as an automatic array it would need a capture, and any pointer to it would dangle
    // after the return. If adding the strings throws, the flag stays unset, the exception reaches
    // the caller, and the next call tries again.
    std::call_once(once, [] { platform::addBuiltInStrings(entries); });
    // Outside the once block, so it runs on every call, also when the table above was added long
    // ago, and it must therefore tolerate repetition. It is reached only after this table has been
    // added; an exception from call_once skips it.
    RegisterFitStrings();
}
