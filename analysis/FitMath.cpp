/*
 * Stateless numeric helpers for a fit: sorting doubles into finite, infinite and not-a-number,
 * inverting a scaled curvature matrix in place, and writing a duration as text.
 */
#include "analysis/FitMath.h"

#include <cmath>

#include "formula/MatrixInversion.h"
#include "platform/TextFormat.h"

namespace analysis {

int ClassifyDouble(double x)
{
    if (std::isnan(x))
        return 2;
    return std::isinf(x) ? 1 : 0;
}

bool InvertCurvature(std::vector<double>& a, int m)
{
    std::vector<double> scale(m);
    for (int i = 0; i < m; ++i) {
        const double diagonal = a[i * m + i];
        // Written as a negation so that a not-a-number diagonal is refused too.
        if (!(diagonal > 0.0) || !std::isfinite(diagonal))
            return false;
        scale[i] = 1.0 / std::sqrt(diagonal);
    }
    for (int i = 0; i < m; ++i)
        for (int k = 0; k < m; ++k)
            a[i * m + k] *= scale[i] * scale[k];
    double determinant = 0.0;
    std::vector<int32_t> rows(m), columns(m);
    formula::GaussJordanSolve(a.data(), m, determinant, rows.data(), columns.data());
    if (determinant == 0.0 || !std::isfinite(determinant))
        return false;
    // The scaled inverse needs the same factors once more: for m = 1 and a = 4, scale is 0.5, the
    // scaled element 1, and the result 0.25.
    for (int i = 0; i < m; ++i)
        for (int k = 0; k < m; ++k)
            a[i * m + k] *= scale[i] * scale[k];
    return true;
}

std::string FormatDuration(double seconds)
{
    if (!(seconds >= 0.0))
        seconds = 0.0;
    const long long whole = static_cast<long long>(seconds);
    const int hours = static_cast<int>(whole / 3600);
    const int minutes = static_cast<int>(whole / 60 % 60);
    // Keeps the fraction: 3725.5 gives 1 hour, 2 minutes and 5.5 seconds, shown as "1 : 02 :
    // 05.500".
    const double rest = seconds - static_cast<double>(whole - whole % 60);
    return platform::formatText("%d : %02d : %06.3f", {hours, minutes, rest});
}

} // namespace analysis
