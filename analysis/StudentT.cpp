/*
 * Gives three critical values at once for a sample of n points, from a table whose keys lie 1 to
 * 20 apart. StudentT finds the last row whose key does not exceed n, then works out each column by
 * itself, from that row and its neighbour or, at the table's end, from the limit row.
 */
#include "analysis/StudentT.h"

#include <cmath>

namespace analysis {
namespace {

struct TRow {
    int key; // the number of points the row applies to exactly
    std::array<double, 3> t;
};

// Rows 0 to 35; the keys of the last six are their degrees of freedom.
constexpr std::array<TRow, 36> kRows{{
    {2, {1.963, 12.71, 318.3}},  {3, {1.386, 4.303, 22.33}},  {4, {1.25, 3.182, 10.21}},    {5, {1.19, 2.776, 7.173}},
    {6, {1.156, 2.571, 5.893}},  {7, {1.134, 2.447, 5.208}},  {8, {1.119, 2.365, 4.785}},   {9, {1.108, 2.306, 4.501}},
    {10, {1.1, 2.262, 4.297}},   {11, {1.093, 2.228, 4.144}}, {12, {1.088, 2.201, 4.025}},  {13, {1.083, 2.179, 3.93}},
    {14, {1.079, 2.16, 3.852}},  {15, {1.076, 2.145, 3.787}}, {16, {1.074, 2.131, 3.733}},  {17, {1.071, 2.12, 3.686}},
    {18, {1.069, 2.11, 3.646}},  {19, {1.067, 2.101, 3.61}},  {20, {1.066, 2.093, 3.579}},  {21, {1.064, 2.086, 3.552}},
    {22, {1.063, 2.08, 3.527}},  {23, {1.061, 2.074, 3.505}}, {24, {1.06, 2.069, 3.485}},   {25, {1.059, 2.064, 3.467}},
    {26, {1.058, 2.06, 3.45}},   {27, {1.058, 2.056, 3.435}}, {28, {1.057, 2.052, 3.421}},  {29, {1.056, 2.048, 3.408}},
    {30, {1.055, 2.045, 3.396}}, {31, {1.055, 2.042, 3.385}}, {40, {1.05, 2.021, 3.307}},   {50, {1.047, 2.009, 3.261}},
    {60, {1.045, 2, 3.232}},     {80, {1.043, 1.99, 3.195}},  {100, {1.042, 1.984, 3.174}}, {120, {1.041, 1.98, 3.16}},
}};

// Infinite degrees of freedom.
constexpr std::array<double, 3> kLimit{1.036, 1.96, 3.09};

} // namespace

std::array<double, 3> StudentT(int n)
{
    size_t k = 0;
    // The bound on k keeps the last row (k = 35) for every n from 120 up.
    while (k + 1 < kRows.size() && kRows[k + 1].key <= n)
        ++k;
    std::array<double, 3> t{};
    for (size_t c = 0; c < t.size(); ++c) {
        const TRow& row = kRows[k];
        // For n = 35 the row has key 31 and the next 40, so the second column gives 2.042 + 4 *
        // (2.021 - 2.042) / 9 = 2.0327.
        if (k + 1 < kRows.size()) {
            const TRow& next = kRows[k + 1];
            t[c] = row.t[c] + (n - row.key) * (next.t[c] - row.t[c]) / (next.key - row.key);
        } else {
            // At n = 120 the exponent is 0 and the row's own value results. The slope and kLimit -
            // row.t are both negative, so the distance to kLimit shrinks as n grows.
            const TRow& previous = kRows[k - 1];
            const double slope = (row.t[c] - previous.t[c]) / (row.key - previous.key);
            t[c] = kLimit[c] + (row.t[c] - kLimit[c]) * std::exp(-(n - row.key) * slope / (kLimit[c] - row.t[c]));
        }
    }
    return t;
}

} // namespace analysis
