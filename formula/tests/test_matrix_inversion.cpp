/*
 * Checks the in-place inversion of square column-major matrices by Gauss-Jordan elimination,
 * together with the determinant it reports. The helper runs the solver on its own copy and returns
 * the overwritten matrix with the determinant, so the tests can keep the original for comparison.
 * Results are held against known inverses, against the identity after multiplying back, and
 * against the sign and zero cases of the determinant.
 */
#include "formula/MatrixInversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace formula;

namespace {

struct Inversion {
    std::vector<double> matrix;
    double determinant = 0;
};

// Inverts a copy of the column-major n x n matrix.
Inversion invert(std::vector<double> matrix)
{
    // The order is recovered from the element count, which must be a perfect square. Rounding
    // guards against a root that falls just below the whole number before the cast.
    int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(matrix.size()))));
    std::vector<std::int32_t> rows(n), columns(n);
    Inversion result;
    GaussJordanSolve(matrix.data(), n, result.determinant, rows.data(), columns.data());
    result.matrix = std::move(matrix);
    return result;
}

TEST(GaussJordanSolve, InvertsKnownMatricesAndGivesTheDeterminant)
{
    struct Case {
        const char* name;
        std::vector<double> matrix; // by columns
        std::vector<double> inverse;
        double determinant;
    };
    // The last matrix has the rows 0 2 1, 0 1 3 and 1 0 1. Its leading element is 0, so
    // elimination cannot start without an exchange, and its determinant is 6 - 1 = 5.
    const Case cases[] = {
        {"diagonal", {2, 0, 0, 4}, {0.5, 0, 0, 0.25}, 8},
        {"general", {4, 7, 2, 6}, {0.6, -0.7, -0.2, 0.4}, 10},
        {"one by one", {4}, {0.25}, 4},
        {"needs row and column pivoting", {0, 0, 1, 2, 1, 0, 1, 3, 1}, {0.2, 0.6, -0.2, -0.4, -0.2, 0.4, 1, 0, 0}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Inversion result = invert(c.matrix);
        EXPECT_NEAR(result.determinant, c.determinant, 1e-12);
        for (size_t i = 0; i < c.inverse.size(); ++i)
            EXPECT_NEAR(result.matrix[i], c.inverse[i], 1e-12) << "element " << i;
    }
}

TEST(GaussJordanSolve, PermutationKeepsItsSignInTheDeterminant)
{
    Inversion result = invert({0, 1, 1, 0});
    EXPECT_EQ(result.determinant, -1);
    // Negative zero compares equal to zero here, which is why the sign bit needs its own check.
    EXPECT_EQ(result.matrix, (std::vector<double>{0, 1, 1, 0}));
    EXPECT_TRUE(std::signbit(result.matrix[0])); // the one zero that comes out negative
}

TEST(GaussJordanSolve, ProductWithTheOriginalIsTheIdentity)
{
    const int n = 5;
    std::vector<double> original(n * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            original[i + n * j] = 1.0 / (i + j + 1) + (i == j ? 1 : 0); // diagonally dominant
    // Element 3 is row 3 of column 0. Changing it alone makes the matrix unsymmetric, so a mix-up
    // of rows and columns would show.
    original[3] = -2.5;
    Inversion result = invert(original);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            double sum = 0;
            for (int k = 0; k < n; ++k)
                sum += original[i + n * k] * result.matrix[k + n * j];
            EXPECT_NEAR(sum, i == j ? 1 : 0, 1e-12) << i << "," << j;
        }
    }
}

TEST(GaussJordanSolve, SingularMatrixGivesDeterminantZero)
{
    // The second column is twice the first, and 1 * 4 - 2 * 2 cancels exactly, so no tolerance is
    // needed.
    EXPECT_EQ(invert({1, 2, 2, 4}).determinant, 0);
    EXPECT_EQ(invert({0, 0, 0, 0}).determinant, 0);

    Inversion zero = invert({0});
    EXPECT_EQ(zero.determinant, 0);
    // The zero pivot must not be divided by, so the element stays 0 and does not become infinite.
    EXPECT_EQ(zero.matrix, (std::vector<double>{0}));
}

} // namespace
