#include "formula/MatrixInversion.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace formula {

namespace {

// 1-based element access over the column-major storage.
class MatrixView {
public:
    MatrixView(double* data, int n)
        : m_data(data)
        , m_n(static_cast<std::size_t>(n))
    {
    }

    double& operator()(int i, int j) const
    {
        return m_data[static_cast<std::size_t>(i - 1) + m_n * static_cast<std::size_t>(j - 1)];
    }

    int order() const { return static_cast<int>(m_n); }

    // Swaps rows r and s, negating the one that moves into row s, so the
    // determinant is kept: A(r, c) <- A(s, c), A(s, c) <- -old A(r, c).
    void exchangeRows(int r, int s) const
    {
        for (int c = 1; c <= order(); ++c) {
            double old = (*this)(r, c);
            (*this)(r, c) = (*this)(s, c);
            (*this)(s, c) = -old;
        }
    }

    // The same for columns: A(r, c) <- A(r, s), A(r, s) <- -old A(r, c).
    void exchangeColumns(int c, int s) const
    {
        for (int r = 1; r <= order(); ++r) {
            double old = (*this)(r, c);
            (*this)(r, c) = (*this)(r, s);
            (*this)(r, s) = -old;
        }
    }

private:
    double* m_data;
    std::size_t m_n;
};

// Finds the element of largest magnitude in the trailing block from (k, k),
// column by column; the first one met wins a tie.
double choosePivot(const MatrixView& a, int k, std::int32_t& row, std::int32_t& column)
{
    row = k;
    column = k;
    double biggest = a(k, k);
    for (int j = k; j <= a.order(); ++j) {
        for (int i = k; i <= a.order(); ++i) {
            if (std::fabs(a(i, j)) > std::fabs(biggest)) {
                biggest = a(i, j);
                row = i;
                column = j;
            }
        }
    }
    return biggest;
}

void eliminate(const MatrixView& a, int k, double pivot)
{
    int n = a.order();
    for (int i = 1; i <= n; ++i)
        if (i != k)
            a(i, k) /= -pivot;
    for (int i = 1; i <= n; ++i) {
        if (i == k)
            continue;
        for (int j = 1; j <= n; ++j)
            if (j != k)
                a(i, j) = a(i, k) * a(k, j) + a(i, j);
    }
    for (int j = 1; j <= n; ++j)
        if (j != k)
            a(k, j) /= pivot;
    a(k, k) = 1 / pivot;
}

// Undoes the interchanges in reverse order: a row exchange of the elimination
// becomes a column exchange of the inverse and vice versa.
void restoreOrder(const MatrixView& a, const std::int32_t* rowPivots, const std::int32_t* columnPivots)
{
    for (int k = a.order() - 1; k >= 1; --k) {
        int i = rowPivots[k - 1];
        if (i > k)
            a.exchangeColumns(i, k);
        int j = columnPivots[k - 1];
        if (j > k)
            a.exchangeRows(j, k);
    }
}

} // namespace

void GaussJordanSolve(double* a, int n, double& determinant, std::int32_t* rowPivots, std::int32_t* columnPivots)
{
    MatrixView matrix(a, n);
    determinant = 1;
    for (int k = 1; k <= n; ++k) {
        double pivot = choosePivot(matrix, k, rowPivots[k - 1], columnPivots[k - 1]);
        if (rowPivots[k - 1] > k)
            matrix.exchangeRows(k, rowPivots[k - 1]);
        if (columnPivots[k - 1] > k)
            matrix.exchangeColumns(k, columnPivots[k - 1]);
        if (pivot == 0) {
            determinant = 0;
            return;
        }
        eliminate(matrix, k, pivot);
        determinant *= pivot;
    }
    restoreOrder(matrix, rowPivots, columnPivots);
}

} // namespace formula
