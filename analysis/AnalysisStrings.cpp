/*
 * Supplies the English texts behind the analysisString identifiers and hands them as one table to
 * the built-in string table. Some texts are finished labels and messages, others are printf-style
 * formats that the report code fills in. A format and the code that fills it form a pair: the
 * number, order and types of the placeholders have to agree with the arguments, which the compiler
 * can't check through an identifier. The table is registered once per process, however often and
 * from whichever thread the function is called.
 */
#include "analysis/AnalysisStrings.h"

#include "platform/StringTable.h"

#include <mutex>

// Has to run before the first of these texts is looked up. The using directive lets the table name
// the identifiers without a prefix. It is kept inside the function because some of them, such as
// LinearIntegralBody and AdaptiveIntegralBody, share their names with report functions that the
// dialog code calls; there the identifiers are written with analysisString:: in front. Each
// identifier of the header has an entry here, so a new constant needs a new line in the table.
void RegisterAnalysisStrings()
{
    using namespace analysisString;
    // Static storage lets the lambda below use the table without a capture and keeps it alive
    // after the function returns. In the formats %d takes an int, %s a C string and the g forms a
    // double. Limits use six significant digits and results eight: 1234567 prints as 1.23457e+06
    // with %-.6g and as 1234567 with %-.8g. In ReportHeader %02d pads with a zero and %2d with a
    // blank, so month 3 gives "03" and hour 9 gives " 9". Lines end in \r\n, and column alignment
    // depends on the blanks inside the texts. The error code texts start with a blank so that they
    // can follow other words.
    static const platform::StringEntry entries[] = {
        {LinearFitting, "Linear fitting"},
        {Integration, "Integration"},
        {StatisticalAnalysis, "Statistical analysis"},
        {RangeIsTAxis, "Analysis range coincides with the t axis range"},
        {RangeIsXAxis, "Analysis range coincides with the x axis range"},
        {FirstPointNumber, "First point number"},
        {LastPointNumber, "Last point number"},
        {LogFitTooFewValues,
         "Logarithm of Y can not be fitted by a straight line, because the number of same-sign Y values is less "
         "than 2."},
        {FitTypePlain, "Linear fit Y = A + B * X"},
        {FitCurvePlain, "Linear fit: "},
        {FitTypePositive, "Linear fit ln(Y) = A + B * X"},
        {FitCurvePositive, "Linear fit ln(Y): "},
        {FitTypeNegative, "Linear fit ln(-Y) = A + B * X"},
        {FitCurveNegative, "Linear fit ln(-Y): "},
        {ReportHeader, "\r\n------------------------ %d-%02d-%02d  %2d:%02d:%02d -----------------------------\r\n"},
        {OnlyPositiveValues, " (using only positive Y values)"},
        {OnlyNegativeValues, " (using only negative Y values)"},
        {XMultiplierLine, "X value multiplier:     %-.8g\r\n"},
        {YMultiplierLine, "Y value multiplier:     %-.8g\r\n"},
        {FitRangeLines,
         "Range:                  from X[%d] = %-.6g  to  X[%d] = %-.6g\r\nNumber of points:       %d\r\n\r\nType of "
         "analysis:       %s\r\n\r\nAnalysis results%s\r\n"},
        {FitTableHeader,
         "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -\r\nParameter     Value         "
         "Error\r\n- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -\r\n"},
        {LinearIntegralBody,
         "Range:                  from X = %-.6g  to  X = %-.6g\r\nNumber of points:       %d\r\n\r\nType of "
         "analysis:       Integration (using linear interpolation)\r\n\r\nValue of the integral:  %-.8g\r\nAverage: "
         "               %-.8g\r\n"},
        {ExponentialNotComputable,
         "Integral can not be computed, because the number of same-sign Y values is less than 2, or a part of the "
         "integration interval does not belong to the definition interval of the integrated curve."},
        {ExponentialRangeLine, "Range:                  from X = %-.6g  to  X = %-.6g\r\n"},
        {CountLabelPositive, "Y>0 values"},
        {CountLabelNegative, "Y<0 values"},
        {ValueLabelPositive, "positive Y values"},
        {ValueLabelNegative, "negative Y values"},
        {ExponentialPointCount, "Number of points:       %d\r\n\r\n"},
        {ExponentialType, "Type of analysis:       Integration (using exponential interpolation)\r\n\r\n"},
        {ExponentialValue, "Value of the integral:  %-.8g\r\nAverage:                %-.8g\r\n"},
        {GroupCountFirst, "Number of %s:   %d\r\n"},
        {GroupCountSecond, "Number of %s:   %d\r\n\r\n"},
        {GroupValue, "Value of the integral using only %s:  %-.8g\r\nAverage using only %s:  %-.8g\r\n"},
        {ExponentialTypeOneGroup, "\r\nType of analysis:       Integration (using exponential interpolation)\r\n\r\n"},
        {OneGroupValue, "Value of the integral (using %s):  %-.8g\r\nAverage (using %s):                %-.8g\r\n"},
        {StatisticsRangeLines,
         "Range:                  from X[%d] = %-.6g  to  X[%d] = %-.6g\r\nNumber of points:       %d\r\n\r\nType of "
         "analysis:       Statistical analysis\r\n"},
        {YStatisticsTitle, "\r\nStatistical parameters of Y values\r\n\r\n"},
        {YStatisticsValues,
         "Sum of Y values:        %-.8g\r\nY average:              %-.8g\r\nY variance:             %-.8g\r\nY "
         "standard deviation:   %-.8g\r\nStd. dev. of average Y: %-.8g\r\n\r\n"},
        {YIntervalsTitle, "Y confidence intervals\r\n"},
        {YIntervalsHeader1,
         "Confidence level    Half-width of Y confidence interval                  Limits of Y confidence "
         "interval\r\n"},
        {YIntervalsHeader2,
         "                    For average Y    For a single point           For average Y                     For a "
         "single point\r\n"},
        {XStatisticsTitle, "\r\nStatistical parameters of X values\r\n\r\n"},
        {XStatisticsValues,
         "Sum of X values:        %-.8g\r\nX average:              %-.8g\r\nX variance:             %-.8g\r\nX "
         "standard deviation:   %-.8g\r\nStd. dev. of average X: %-.8g\r\n\r\n"},
        {XIntervalsTitle, "X confidence intervals\r\n"},
        {XIntervalsHeader1,
         "Confidence level    Half-width of X confidence interval                  Limits of X confidence "
         "interval\r\n"},
        {XIntervalsHeader2,
         "                    For average X    For a single point           For average X                     For a "
         "single point\r\n"},
        {XMaxNotAboveXMin, "xMax must be greater than xMin."},
        {FitRangeTooShort, "The linear fitting range must contain at least two points with different X values."},
        {IntegrationOutsideCurve, "The integration range must belong to the the curve definition range."},
        {XMaxBelowXMin, "xMax can not be less than xMin."},
        {StatisticsRangeTooShort, "The statistical analysis range must contain at least two points."},
        {SmoothRangeIsTAxis, "Smoothing range coincides with the t axis range"},
        {SmoothRangeIsXAxis, "Smoothing range coincides with the x axis range"},
        {MaxInflectionInterval, "Maximum interval between inflection points"},
        {ExponentialFactor, "Exponential smoothing factor"},
        {SmoothingMargin, "Smoothing margin"},
        {AdaptiveParameter, "Adaptive smoothing parameter"},
        {MinimumYValue, "Minimum Y value"},
        {MarginCoversRange,
         "Smoothing is not possible, because the smoothing margin includes the entire smoothing interval."},
        {SmoothingRangeTooShort, "The smoothing range must contain at least three points with different X values."},
        {ThreePointSmoothing, "Three-point smoothing"},
        {ExponentialSmoothing, "Exponential smoothing"},
        {AdaptiveSmoothing, "Adaptive exponential smoothing"},
        {SmoothingInProgress, "Smoothing in progress..."},
        {GraphAndCurveLines, "Graph:                  %s\r\nCurve:                  %s%s\r\n"},
        {ErrorCode1, " (error code 1: maximum number of subdivisions has been achieved)."},
        {ErrorCode2, " (error code 2: the occurrence of roundoff error is detected)."},
        {ErrorCode3, " (error code 3: extremely bad integrand behavior)."},
        {ErrorCode4, " (error code 4: the algorithm does not converge)."},
        {ErrorCode5, " (error code 5: the integral is probably divergent)."},
        {ErrorCode6, " (error code 6: the input is invalid)."},
        {ErrorNoMemory, " (insufficient memory for work arrays)."},
        {OutOfMemory, "Out of memory"},
        {ErrorFloatingPoint, " (floating-point exception)."},
        {FormulaHasErrors, "There are errors in the selected formula."},
        {AdaptiveIntegralBody,
         "Range:                  from X = %-.6g  to  X = %-.6g\r\n\r\nType of analysis:       Integration of a "
         "formula using adaptive algorithm\r\n\r\nValue of the integral:  %-.8g\r\nAverage:                %-.8g\r\n"},
        {IntegralNotComputed, "Integral was not computed"},
        {FormulaNeedsTwoPoints,
         "When a formula is integrated by the method of linear or exponential interpolation (not using the adaptive "
         "algorithm), the graph of the formula must consist of at least two points."},
        {TMaxNotAboveTMin, "tMax must be greater than tMin."},
        {TMaxBelowTMin, "tMax can not be less than tMin."},
    };
    // The flag must be static like the table; a plain local flag would be new in each call and the
    // texts would be registered every time. Its constructor is constexpr, so the flag is ready
    // before any thread can reach it.
    static std::once_flag once;
    // Threads that arrive during the first registration wait until it has finished, so on return
    // the texts are in place for every caller. If the registration throws, the flag stays unset,
    // the exception reaches the caller and the next call tries again.
    std::call_once(once, [] { platform::addBuiltInStrings(entries); });
}
