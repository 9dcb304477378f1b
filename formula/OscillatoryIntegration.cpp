// QAWO: integration with the weight cos(omega x) or sin(omega x) over a finite
// interval. Subintervals where omega times the half length exceeds 2 use the
// modified Clenshaw-Curtis method (QC25F) with Chebyshev moments of the
// weight, the others the 15-point Gauss-Kronrod rule with the weight (QK15W);
// bisection and extrapolation as in QAWOE.

#include "formula/Integration.h"

#include "formula/IntegrationGuard.h"
#include "formula/IntegrationKernels.h"
#include "formula/NumericRoutines.h"

#include <algorithm>
#include <cmath>

namespace formula {

using namespace quadpack;

namespace {

// cos(k pi / 24), k = 1 ... 11.
constexpr double kChebyshevNodes[11] = {
    0.991444861373810411144557526928563, 0.965925826289068286749743199728897, 0.923879532511286756128183189396788,
    0.866025403784438646763723170752936, 0.793353340291235164579776961501299, 0.707106781186547524400844362104849,
    0.608761429008720639416097542898164, 0.500000000000000000000000000000000, 0.382683432365089771728459984030399,
    0.258819045102520762348898837624048, 0.130526192220051591548406227895489};

// An integr of 1 selects the cosine and any other value the sine; AdaptiveOscillatory rejects
// values other than 1 and 2 before the first call.
double weightFunction(double x, double omega, int integr)
{
    return integr == 1 ? std::cos(omega * x) : std::sin(omega * x);
}

// QK15W with the weight QWGTF.
RuleResult RuleGaussKronrod15Weighted(CheckedIntegrand& f, double omega, int integr, double a, double b)
{
    // Abscissae run from the outermost to the centre 0. The four Gauss weights belong to xgk[1],
    // xgk[3], xgk[5] and xgk[7], so the 7-point Gauss sum reuses integrand values of the Kronrod
    // sum.
    static constexpr double xgk[8] = {0.9914553711208126, 0.9491079123427585, 0.8648644233597691, 0.7415311855993944,
                                      0.5860872354676911, 0.4058451513773972, 0.2077849550078985, 0.0000000000000000};
    static constexpr double wgk[8] = {0.02293532201052922, 0.06309209262997855, 0.1047900103222502, 0.1406532597155259,
                                      0.1690047266392679,  0.1903505780647854,  0.2044329400752989, 0.2094821410847278};
    static constexpr double wg[4] = {0.1294849661688697, 0.2797053914892767, 0.3818300505051889, 0.4179591836734694};
    static constexpr KronrodRule rule{7, xgk, wgk, wg, &wg[3], false};
    auto weighted = [&](double x) { return f(x) * weightFunction(x, omega, integr); };
    return ApplyKronrodRule(rule, weighted, a, b);
}

// DGTSL: solves the tridiagonal system with subdiagonal c[1..n-1],
// diagonal d and superdiagonal e[0..n-2] by Gaussian elimination with partial
// pivoting; the solution replaces b. Returns 0, or k + 1 when a zero pivot
// stops the elimination at row k.
int SolveTridiagonal(int n, double* c, double* d, double* e, double* b)
{
    // The storage shifts one column to the left: from here c[k], d[k] and e[k] hold row k's
    // entries in columns k, k + 1 and k + 2. The third place takes the fill-in that a row exchange
    // brings. The old c[0] is never read, so callers may leave it unset.
    c[0] = d[0];
    const int nm1 = n - 1;
    if (nm1 >= 1) {
        d[0] = e[0];
        e[0] = 0;
        // The last row has no superdiagonal, and ComputeMoments leaves this element unset; without
        // the zero a stray value would enter the elimination through the swap below.
        e[n - 1] = 0;
        for (int k = 0; k < nm1; ++k) {
            const int kp1 = k + 1;
            // Taking the larger entry as pivot keeps the factor t within -1 ... 1. For x + y = 3,
            // 2x + 3y = 8 the rows change places, t is -0.5, the second row becomes -0.5y = -1,
            // and back substitution gives y = 2, then x = (8 - 3 * 2) / 2 = 1.
            if (std::fabs(c[kp1]) >= std::fabs(c[k])) {
                std::swap(c[kp1], c[k]);
                std::swap(d[kp1], d[k]);
                std::swap(e[kp1], e[k]);
                std::swap(b[kp1], b[k]);
            }
            // The larger entry is already in place, so a zero here means that both candidates are
            // zero and column k has no usable pivot.
            if (c[k] == 0)
                return k + 1;
            const double t = -c[kp1] / c[k];
            // Row k + 1 moves one column left while it is eliminated, so that its entries line up
            // with those of the row after it in the next pass.
            c[kp1] = d[kp1] + t * d[k];
            d[kp1] = e[kp1] + t * e[k];
            e[kp1] = 0;
            b[kp1] = b[kp1] + t * b[k];
        }
    }
    if (c[n - 1] == 0)
        return n;
    b[n - 1] = b[n - 1] / c[n - 1];
    // Row n - 2 has just one entry beyond its pivot, so it is solved apart; reading b[k + 2] there
    // would run past the end. With n = 2 the loop below does not run.
    if (n > 1) {
        b[nm1 - 1] = (b[nm1 - 1] - d[nm1 - 1] * b[n - 1]) / c[nm1 - 1];
        for (int k = n - 3; k >= 0; --k)
            b[k] = (b[k] - d[k] * b[k + 1] - e[k] * b[k + 2]) / c[k];
    }
    return 0;
}

// QCHEB: the Chebyshev coefficients of degrees 12 and 24 from the 25 values
// fval (1-based in the comments' formulas: v(i) is v[i - 1]).
void ChebyshevSeries(double* fval, double* cheb12, double* cheb24)
{
    const double* x = kChebyshevNodes;
    auto X = [x](int i) { return x[i - 1]; };
    double v[12];
    auto V = [&v](int i) -> double& { return v[i - 1]; };
    auto F = [fval](int i) -> double& { return fval[i - 1]; };
    auto C12 = [cheb12](int i) -> double& { return cheb12[i - 1]; };
    auto C24 = [cheb24](int i) -> double& { return cheb24[i - 1]; };
    // Splits the values into differences v, which give the odd degrees, and sums left in fval,
    // which give the even degrees. The same folding is done again on the sums with 6 and then 3
    // pairs, so fval is destroyed. The caller must have halved the first and last value.
    for (int i = 1; i <= 12; ++i) {
        const int j = 26 - i;
        V(i) = F(i) - F(j);
        F(i) = F(i) + F(j);
    }
    // C12(k) and C24(k) belong to degree k - 1. C12 uses the odd-numbered points alone, which form
    // the coarser grid; alam is the share of the even-numbered points, and adding or subtracting
    // it gives C24(k) and C24(26 - k), as with C24(4) and C24(22) here. C12 must stay unscaled
    // until all of C24 is formed.
    double alam1 = V(1) - V(9);
    double alam2 = X(6) * (V(3) - V(7) - V(11));
    C12(4) = alam1 + alam2;
    C12(10) = alam1 - alam2;
    alam1 = V(2) - V(8) - V(10);
    alam2 = V(4) - V(6) - V(12);
    double alam = X(3) * alam1 + X(9) * alam2;
    C24(4) = C12(4) + alam;
    C24(22) = C12(4) - alam;
    alam = X(9) * alam1 - X(3) * alam2;
    C24(10) = C12(10) + alam;
    C24(16) = C12(10) - alam;
    const double part1 = X(4) * V(5);
    const double part2 = X(8) * V(9);
    const double part3 = X(6) * V(7);
    alam1 = V(1) + part1 + part2;
    alam2 = X(2) * V(3) + part3 + X(10) * V(11);
    C12(2) = alam1 + alam2;
    C12(12) = alam1 - alam2;
    alam = X(1) * V(2) + X(3) * V(4) + X(5) * V(6) + X(7) * V(8) + X(9) * V(10) + X(11) * V(12);
    C24(2) = C12(2) + alam;
    C24(24) = C12(2) - alam;
    alam = X(11) * V(2) - X(9) * V(4) + X(7) * V(6) - X(5) * V(8) + X(3) * V(10) - X(1) * V(12);
    C24(12) = C12(12) + alam;
    C24(14) = C12(12) - alam;
    alam1 = V(1) - part1 + part2;
    alam2 = X(10) * V(3) - part3 + X(2) * V(11);
    C12(6) = alam1 + alam2;
    C12(8) = alam1 - alam2;
    alam = X(5) * V(2) - X(9) * V(4) - X(1) * V(6) - X(11) * V(8) + X(3) * V(10) + X(7) * V(12);
    C24(6) = C12(6) + alam;
    C24(20) = C12(6) - alam;
    alam = X(7) * V(2) - X(3) * V(4) - X(11) * V(6) + X(1) * V(8) - X(9) * V(10) - X(5) * V(12);
    C24(8) = C12(8) + alam;
    C24(18) = C12(8) - alam;
    for (int i = 1; i <= 6; ++i) {
        const int j = 14 - i;
        V(i) = F(i) - F(j);
        F(i) = F(i) + F(j);
    }
    alam1 = V(1) + X(8) * V(5);
    alam2 = X(4) * V(3);
    C12(3) = alam1 + alam2;
    C12(11) = alam1 - alam2;
    C12(7) = V(1) - V(5);
    alam = X(2) * V(2) + X(6) * V(4) + X(10) * V(6);
    C24(3) = C12(3) + alam;
    C24(23) = C12(3) - alam;
    alam = X(6) * (V(2) - V(4) - V(6));
    C24(7) = C12(7) + alam;
    C24(19) = C12(7) - alam;
    alam = X(10) * V(2) - X(6) * V(4) + X(2) * V(6);
    C24(11) = C12(11) + alam;
    C24(15) = C12(11) - alam;
    for (int i = 1; i <= 3; ++i) {
        const int j = 8 - i;
        V(i) = F(i) - F(j);
        F(i) = F(i) + F(j);
    }
    C12(5) = V(1) + X(8) * V(3);
    C12(9) = F(1) - X(8) * F(3);
    alam = X(4) * V(2);
    C24(5) = C12(5) + alam;
    C24(21) = C12(5) - alam;
    alam = X(8) * F(2) - F(4);
    C24(9) = C12(9) + alam;
    C24(17) = C12(9) - alam;
    C12(1) = F(1) + F(3);
    alam = F(2) + F(4);
    C24(1) = C12(1) + alam;
    C24(25) = C12(1) - alam;
    C12(13) = V(1) - V(3);
    C24(13) = C12(13);
    // Scaling is 1/6 for the inner degree-12 coefficients and 1/12 for their two ends, then 1/12
    // and 1/24 for degree 24. For a function equal to 1, with the end values halved, the foldings
    // leave F(1) ... F(4) = 4, 8, 8, 4; so C12(1) = 12 / 12 = 1 and C24(1) = 24 / 24 = 1.
    alam = 1.0 / 6.0;
    for (int i = 2; i <= 12; ++i)
        C12(i) = C12(i) * alam;
    alam = 0.5 * alam;
    C12(1) = C12(1) * alam;
    C12(13) = C12(13) * alam;
    for (int i = 2; i <= 24; ++i)
        C24(i) = C24(i) * alam;
    C24(1) = 0.5 * alam * C24(1);
    C24(25) = 0.5 * alam * C24(25);
}

// The Chebyshev moment table: maxp1 rows of 25, column by column, one row
// per bisection level, with the number of levels stored and the row used
// last, which the second half of a bisection reuses.
struct MomentTable {
    // Points into the caller's work array and is not owned; it must have room for 25 * maxp1
    // values.
    double* moments;
    int maxp1;
    // Levels 0 ... levelsComputed - 1 lie in rows 1 ... levelsComputed. The count stops at maxp1 -
    // 1, which leaves the last row as scratch space for deeper levels.
    int levelsComputed = 0; // QUADPACK's momcom
    int row = 1;
    // Both indices start at 1. With maxp1 = 21, at(2, 3) is moments[1 + 2 * 21] = moments[43].
    double& at(int row, int k) { return moments[(row - 1) + (k - 1) * maxp1]; }
};

// The moments of the cosine (odd positions) and sine (even positions) weight
// on [-1, 1] for parint = omega * half length, into row `row`.
void ComputeMoments(MomentTable& table, int row, double parint)
{
    // The formulas divide by powers of parint, so it must not be zero; the one caller comes here
    // only when its magnitude exceeds 2.
    const double par2 = parint * parint;
    const double par22 = par2 + 2.0;
    const double sinpar = std::sin(parint);
    const double cospar = std::cos(parint);
    constexpr int noequ = 25;
    constexpr int noeq1 = noequ - 1;
    double v[28];
    double d[25], d1[25], d2[25];
    auto V = [&v](int i) -> double& { return v[i - 1]; };
    auto D = [&d](int i) -> double& { return d[i - 1]; };
    auto D1 = [&d1](int i) -> double& { return d1[i - 1]; };
    auto D2 = [&d2](int i) -> double& { return d2[i - 1]; };

    // With respect to the cosine.
    V(1) = 2.0 * sinpar / parint;
    V(2) = (8.0 * cospar + (par2 + par2 - 8.0) * sinpar / parint) / par2;
    V(3) = (32.0 * (par2 - 12.0) * cospar + (2.0 * ((par2 - 80.0) * par2 + 192.0) * sinpar) / parint) / (par2 * par2);
    double ac = 8.0 * cospar;
    double as = 24.0 * parint * sinpar;
    // The highest degree needed is 24. Above that value of parint forward recursion keeps its
    // accuracy; below it rounding errors would grow with the degree, so the same recurrence is
    // solved as a linear system instead.
    if (std::fabs(parint) > 24.0) {
        double an = 4.0;
        for (int i = 4; i <= 13; ++i) {
            const double an2 = an * an;
            V(i) = ((an2 - 4.0) * (2.0 * (par22 - an2 - an2) * V(i - 1) - ac) + as -
                    par2 * (an + 1.0) * (an + 2.0) * V(i - 2)) /
                (par2 * (an - 1.0) * (an - 2.0));
            an += 2.0;
        }
    } else {
        // A boundary value problem with one initial value, V(3), and one end
        // value from an asymptotic formula.
        double an = 6.0;
        // Row k is the recurrence with V(k + 3) in the middle: D1, D and D2 multiply V(k + 2), V(k
        // + 3) and V(k + 4), and the right side is kept in the place of the unknown V(k + 3)
        // itself.
        for (int k = 1; k <= noeq1; ++k) {
            const double an2 = an * an;
            D(k) = -2.0 * (an2 - 4.0) * (par22 - an2 - an2);
            D2(k) = (an - 1.0) * (an - 2.0) * par2;
            D1(k + 1) = (an + 3.0) * (an + 4.0) * par2;
            V(k + 3) = as - (an2 - 4.0) * ac;
            an += 2.0;
        }
        const double an2 = an * an;
        D(noequ) = -2.0 * (an2 - 4.0) * (par22 - an2 - an2);
        V(noequ + 3) = as - (an2 - 4.0) * ac;
        // Moves the known V(3) to the right side of the first row; its factor is (an + 1)(an + 2)
        // = 7 * 8 = 56 at an = 6.
        V(4) = V(4) - 56.0 * par2 * V(3);
        const double ass = parint * sinpar;
        const double asap = (((((210.0 * par2 - 1.0) * cospar - (105.0 * par2 - 63.0) * ass) / an2 -
                               (1.0 - 15.0 * par2) * cospar + 15.0 * ass) /
                                  an2 -
                              cospar + 3.0 * ass) /
                                 an2 -
                             cospar) /
            an2;
        // Twice asap approximates V(29), the moment just past the last unknown, and its term goes
        // to the right side of the last row. That row lies far beyond V(13), the last moment kept,
        // which limits the effect of the approximation.
        V(noequ + 3) = V(noequ + 3) - 2.0 * asap * par2 * (an - 1.0) * (an - 2.0);
        // The solution replaces V(4) ... V(28) in place and the three coefficient arrays are
        // overwritten, so the sine part has to fill them anew.
        SolveTridiagonal(noequ, d1, d, d2, &V(4));
    }
    // Column k of the table belongs to degree k - 1, so the even degrees go to the odd columns.
    // They must be stored before v is used again for the sine.
    for (int j = 1; j <= 13; ++j)
        table.at(row, 2 * j - 1) = V(j);

    // With respect to the sine.
    V(1) = 2.0 * (sinpar - parint * cospar) / par2;
    V(2) = (18.0 - 48.0 / par2) * sinpar / par2 + (-2.0 + 48.0 / par2) * cospar / parint;
    ac = -24.0 * parint * cospar;
    as = -8.0 * sinpar;
    if (std::fabs(parint) > 24.0) {
        double an = 3.0;
        for (int i = 3; i <= 12; ++i) {
            const double an2 = an * an;
            V(i) = ((an2 - 4.0) * (2.0 * (par22 - an2 - an2) * V(i - 1) + as) + ac -
                    par2 * (an + 1.0) * (an + 2.0) * V(i - 2)) /
                (par2 * (an - 1.0) * (an - 2.0));
            an += 2.0;
        }
    } else {
        double an = 5.0;
        for (int k = 1; k <= noeq1; ++k) {
            const double an2 = an * an;
            D(k) = -2.0 * (an2 - 4.0) * (par22 - an2 - an2);
            D2(k) = (an - 1.0) * (an - 2.0) * par2;
            D1(k + 1) = (an + 3.0) * (an + 4.0) * par2;
            V(k + 2) = ac + (an2 - 4.0) * as;
            an += 2.0;
        }
        const double an2 = an * an;
        D(noequ) = -2.0 * (an2 - 4.0) * (par22 - an2 - an2);
        V(noequ + 2) = ac + (an2 - 4.0) * as;
        // The known V(2) goes to the right side, with the factor 6 * 7 = 42 at an = 5.
        V(3) = V(3) - 42.0 * par2 * V(2);
        const double ass = parint * cospar;
        const double asap = (((((105.0 * par2 - 63.0) * ass + (210.0 * par2 - 1.0) * sinpar) / an2 +
                               (15.0 * par2 - 1.0) * sinpar - 15.0 * ass) /
                                  an2 -
                              3.0 * ass - sinpar) /
                                 an2 -
                             sinpar) /
            an2;
        V(noequ + 2) = V(noequ + 2) - 2.0 * asap * par2 * (an - 1.0) * (an - 2.0);
        SolveTridiagonal(noequ, d1, d, d2, &V(3));
    }
    for (int j = 1; j <= 12; ++j)
        table.at(row, 2 * j) = V(j);
}

// QC25F over (a, b); `level` is the bisection level of the subinterval,
// `secondHalf` is set for the second half of a bisection (its moments are
// those of the first). Sets evaluations to the number of integrand values
// used.
RuleResult RuleClenshawCurtisWeighted(CheckedIntegrand& f, double a, double b, double omega, int integr, int level,
                                      bool secondHalf, MomentTable& table, int& evaluations)
{
    const double centre = 0.5 * (b + a);
    const double halfLength = 0.5 * (b - a);
    const double parint = omega * halfLength;
    // A slowly varying weight needs no moments: the table is left untouched, and every field of
    // the returned rule comes from the Gauss-Kronrod rule.
    if (std::fabs(parint) <= 2.0) {
        evaluations = 15;
        return RuleGaussKronrod15Weighted(f, omega, integr, a, b);
    }
    // With x = centre + halfLength * t, the weight splits into cos and sin of parint * t, whose
    // moments are tabulated, times the constant factors cos and sin of centre * omega. The half
    // length is the scale of the substitution.
    const double conc = halfLength * std::cos(centre * omega);
    const double cons = halfLength * std::sin(centre * omega);
    RuleResult rule;
    // No mean deviation is computed on this path; the field gets the constant that
    // AdaptiveOscillatory calls oflow.
    rule.meanDeviation = MachineConstant(2);
    evaluations = 25;
    // Moments depend on parint alone, which is the same for all subintervals of a level, so a
    // stored level is not computed again. With maxp1 = 3, levels 0 and 1 stay in rows 1 and 2,
    // while level 2 and deeper ones are computed into row 3 for each bisection.
    if (!(level < table.levelsComputed || secondHalf)) {
        table.row = table.levelsComputed + 1;
        ComputeMoments(table, table.row, parint);
    }
    // A stored level selects its own row. Otherwise row stays where it is: at the moments just
    // computed or, for a second half, at those of the first half.
    if (level < table.levelsComputed)
        table.row = level + 1;
    if (table.levelsComputed < table.maxp1 - 1 && level >= table.levelsComputed)
        ++table.levelsComputed;
    const int row = table.row;

    double fval[25];
    // ChebyshevSeries expects the values from the right end to the left end, with both end values
    // halved.
    fval[0] = 0.5 * f(centre + halfLength);
    fval[12] = f(centre);
    fval[24] = 0.5 * f(centre - halfLength);
    for (int i = 2; i <= 12; ++i) {
        const int mirrored = 26 - i;
        fval[i - 1] = f(halfLength * kChebyshevNodes[i - 2] + centre);
        fval[mirrored - 1] = f(centre - halfLength * kChebyshevNodes[i - 2]);
    }
    double cheb12[13], cheb24[25];
    ChebyshevSeries(fval, cheb12, cheb24);

    // The cosine moments pair with even degrees and the sine moments with odd ones; the other
    // products are odd functions on [-1, 1] and integrate to zero. Each pass takes one degree of
    // each kind, from the highest down.
    double resc12 = cheb12[12] * table.at(row, 13);
    double ress12 = 0;
    int k = 11;
    for (int j = 1; j <= 6; ++j) {
        resc12 += cheb12[k - 1] * table.at(row, k);
        ress12 += cheb12[k] * table.at(row, k + 1);
        k -= 2;
    }
    double resc24 = cheb24[24] * table.at(row, 25);
    double ress24 = 0;
    double absSum = std::fabs(cheb24[24]);
    k = 23;
    for (int j = 1; j <= 12; ++j) {
        resc24 += cheb24[k - 1] * table.at(row, k);
        ress24 += cheb24[k] * table.at(row, k + 1);
        absSum += std::fabs(cheb24[k - 1]) + std::fabs(cheb24[k]);
        k -= 2;
    }
    // The change from the degree 12 to the degree 24 expansion serves as the error estimate, kept
    // apart for the two weights because they get different factors below.
    const double estc = std::fabs(resc24 - resc12);
    const double ests = std::fabs(ress24 - ress12);
    // This is a scale made from the coefficient magnitudes, not an integral of the absolute value;
    // the driver uses it in its roundoff and sign tests.
    rule.absIntegral = absSum * std::fabs(halfLength);
    // The addition theorems: sin(u + v) = cos u sin v + sin u cos v for the sine weight, cos(u +
    // v) = cos u cos v - sin u sin v for the cosine, with u = centre * omega. The error parts are
    // added as magnitudes, so they cannot cancel.
    if (integr == 2) {
        rule.result = conc * ress24 + cons * resc24;
        rule.abserr = std::fabs(conc * ests) + std::fabs(cons * estc);
    } else {
        rule.result = conc * resc24 - cons * ress24;
        rule.abserr = std::fabs(conc * estc) + std::fabs(cons * ests);
    }
    checkValue(rule.result);
    checkValue(rule.abserr);
    return rule;
}

// References, so that what the driver has written so far is still there for IntegrateOscillatory
// when an Abandon exception ends the run.
struct OscillatoryOutputs {
    double& result;
    double& abserr;
    std::int32_t& neval;
    int& last;
};

// QAWOE with icall = 1: the moment table is built afresh. levels[i - 1] is
// the bisection level of subinterval i.
std::int32_t AdaptiveOscillatory(CheckedIntegrand& f, double a, double b, double omega, int integr, double epsabs,
                                 double epsrel, int limit, Subintervals list, std::int32_t* levels, MomentTable& table,
                                 OscillatoryOutputs out)
{
    const double epmach = MachineConstant(4);
    double& result = out.result;
    double& abserr = out.abserr;
    int& last = out.last;
    std::int32_t ier = 0;
    out.neval = 0;
    last = 0;
    result = 0;
    abserr = 0;
    // The first list entry is filled before the arguments are tested, so a rejected call still
    // leaves defined values in it.
    list.a(1) = a;
    list.b(1) = b;
    list.r(1) = 0;
    list.e(1) = 0;
    list.order(1) = 0;
    levels[0] = 0;
    if ((integr != 1 && integr != 2) || (epsabs <= 0 && epsrel < std::max(50.0 * epmach, 0.5e-28)))
        return IntegrationInvalidInput;

    // First approximation to the integral.
    const double domega = std::fabs(omega);
    int level = 0;
    table.levelsComputed = 0;
    int evaluations = 0;
    RuleResult first = RuleClenshawCurtisWeighted(f, a, b, domega, integr, level, false, table, evaluations);
    out.neval = evaluations;
    result = first.result;
    abserr = first.abserr;
    const double absIntegral = first.absIntegral;
    const double absResult = std::fabs(result);
    double errorBound = std::max(epsabs, epsrel * absResult);
    last = 1;
    list.r(1) = result;
    list.e(1) = abserr;
    list.order(1) = 1;
    // The error is already at rounding level yet above the tolerance, so bisection could not
    // improve it.
    if (abserr <= 100.0 * epmach * absIntegral && abserr > errorBound)
        ier = 2;
    if (limit == 1)
        ier = 1;
    if (ier != 0 || abserr <= errorBound)
        return ier;

    const double oflow = MachineConstant(2);
    ExtrapolationRound round;
    round.worstError = abserr;
    double area = result;
    double errsum = abserr;
    // Marks that no extrapolated value has been accepted yet; the final call compares abserr with
    // this mark.
    abserr = oflow;
    bool roundoffSpoiled = false;
    RoundoffCounts roundoff;
    // Width limit between small and large subintervals. For b - a = 1 it starts at 0.75, so the
    // first halves count as small; halved to 0.375 it makes them large and their own halves, 0.25
    // wide, small.
    round.small = std::fabs(b - a) * 0.75;
    Extrapolation extrapolation;
    // Extrapolation starts once the subintervals are narrow enough for the
    // Gauss-Kronrod rule, at once when the first halves already are.
    bool extrapolationAllowed = false;
    // Only values from the Gauss-Kronrod rule start the sequence. With b - a = 4 and omega = 1.5
    // the whole interval gives 3, so its result is left out; the first halves give 1.5, so
    // extrapolation is allowed from the start.
    if (0.5 * std::fabs(b - a) * domega <= 2.0) {
        extrapolationAllowed = true;
        extrapolation.Append(result);
    }
    if (0.25 * std::fabs(b - a) * domega <= 2.0)
        extrapolationAllowed = true;
    const bool changesSign = !(absResult >= (1.0 - 50.0 * epmach) * absIntegral);

    bool sumReached = false;
    for (last = 2; last <= limit; ++last) {
        level = levels[round.worst - 1] + 1;
        const double a1 = list.a(round.worst);
        const double b1 = 0.5 * (list.a(round.worst) + list.b(round.worst));
        const double a2 = b1;
        const double b2 = list.b(round.worst);
        const double bisectedError = round.worstError;
        // The left half must come first: it sets the table row that the right half, of the same
        // width, then reuses.
        const RuleResult left = RuleClenshawCurtisWeighted(f, a1, b1, domega, integr, level, false, table, evaluations);
        out.neval += evaluations;
        const RuleResult right = RuleClenshawCurtisWeighted(f, a2, b2, domega, integr, level, true, table, evaluations);
        out.neval += evaluations;
        const double halvesArea = left.result + right.result;
        const double halvesError = left.abserr + right.abserr;
        // Both running sums exchange the parent's share for that of its halves, so this has to
        // happen before list.r and worstError are overwritten.
        errsum = errsum + halvesError - round.worstError;
        area = area + halvesArea - list.r(round.worst);
        roundoff.Count(left, right, list.r(round.worst), round.worstError, last, round.extrapolating);
        list.r(round.worst) = left.result;
        list.r(last) = right.result;
        // Both halves get the same level, so it does not matter which of them ends up in which
        // slot.
        levels[round.worst - 1] = level;
        levels[last - 1] = level;
        errorBound = std::max(epsabs, epsrel * std::fabs(area));
        checkValue(errsum);
        checkValue(area);

        ier = StatusAfterBisection(roundoff, last, limit, a1, a2, b2, ier);
        if (roundoff.SpoilsExtrapolation())
            roundoffSpoiled = true;

        list.storeHalves(round.worst, last, a1, b1, a2, b2, left.result, left.abserr, right.result, right.abserr);
        SortByError(limit, last, round.worst, round.worstError, list, round.worstRank);
        if (errsum <= errorBound) {
            sumReached = true;
            break;
        }
        if (ier != 0)
            break;
        // The sum over the first two halves enters the sequence without waiting for a round, and
        // the error of the large subintervals starts as the whole error sum.
        if (last == 2 && extrapolationAllowed) {
            round.small *= 0.5;
            extrapolation.Append(area);
            extrapolation.tolerance = errorBound;
            round.largeIntervalError = errsum;
            continue;
        }
        if (extrapolation.exhausted)
            continue;
        bool roundUnderWay = false;
        if (extrapolationAllowed) {
            // largeIntervalError covers the subintervals wider than round.small: the bisected one
            // leaves it, and its halves return only if they are still wider.
            round.largeIntervalError -= bisectedError;
            if (std::fabs(b1 - a1) > round.small)
                round.largeIntervalError += halvesError;
            roundUnderWay = round.extrapolating;
        }
        if (!roundUnderWay) {
            // Is the interval to bisect next the smallest one?
            const double width = std::fabs(list.b(round.worst) - list.a(round.worst));
            // While the next candidate is still a large one, plain bisection goes on; a new
            // extrapolation step waits until the smallest width would have to be halved.
            if (width > round.small)
                continue;
            if (!extrapolationAllowed) {
                // Extrapolation starts once the next interval is integrated
                // with the Gauss-Kronrod rule.
                round.small *= 0.5;
                // With b - a = 1 and omega = 16 the test before the loop gives 4 and fails. After
                // the first bisection the width is 0.5, the limit drops to 0.375 and this
                // expression is exactly 2, so extrapolation is allowed from here.
                if (0.25 * width * domega > 2.0)
                    continue;
                extrapolationAllowed = true;
                extrapolation.tolerance = errorBound;
                round.largeIntervalError = errsum;
                continue;
            }
            // From now on the choice starts at the second largest error, so that large
            // subintervals are worked on before the smallest one is split.
            round.extrapolating = true;
            round.worstRank = 2;
        }
        if (EndExtrapolationRound(round, extrapolation, list, limit, last, roundoffSpoiled, area, errsum, epsabs,
                                  epsrel, result, abserr, ier))
            break;
    }
    // The third argument is true when no extrapolated value exists: either abserr still carries
    // its mark or the table was never evaluated.
    return FinishExtrapolatingDriver(
        sumReached, {result, area, errsum, extrapolation.correction, absIntegral, changesSign, roundoffSpoiled, true},
        abserr == oflow || extrapolation.table.calls == 0, list, limit, last, result, abserr, ier);
}

} // namespace

void IntegrateOscillatory(Integrand& f, double a, double b, double omega, std::int32_t integr, double epsabs,
                          double epsrel, double& result, double& abserr, std::int32_t& neval, std::int32_t& ier,
                          std::int32_t leniw, std::int32_t maxp1, std::int32_t lenw, std::int32_t& last,
                          std::int32_t* iwork, double* work)
{
    FloatingPointGuard guard;
    ier = IntegrationInvalidInput;
    neval = 0;
    last = 0;
    result = 0;
    abserr = 0;
    // The sizes are computed in 64 bits because the products could overflow 32. For leniw = 100
    // and maxp1 = 21, lenw must be at least 200 + 525 = 725.
    if (leniw < 2 || maxp1 < 1 || lenw < 2 * static_cast<std::int64_t>(leniw) + 25 * static_cast<std::int64_t>(maxp1) ||
        !iwork || !work)
        return;
    const int limit = leniw / 2;
    // work holds four lists of limit values each, then the moments; iwork holds the error order,
    // then the levels. An odd leniw leaves its last element unused.
    Subintervals list{work, work + limit, work + 2 * limit, work + 3 * limit, iwork};
    MomentTable table{work + 4 * limit, maxp1};
    CheckedIntegrand integrand(f);
    int lastSubinterval = 0;
    try {
        ier = AdaptiveOscillatory(integrand, a, b, omega, integr, epsabs, epsrel, limit, list, iwork + limit, table,
                                  OscillatoryOutputs{result, abserr, neval, lastSubinterval});
        last = lastSubinterval;
    } catch (const Abandon& abandon) {
        ier = abandon.status;
        last = lastSubinterval;
        // The driver adds to neval only after a rule has finished, so after an early end the count
        // comes from the integrand wrapper.
        neval = integrand.evaluations();
    }
    // The driver works with the magnitude of omega. The sine is odd, so its integral changes sign,
    // while the cosine needs no correction; this also applies to a partial result after an
    // Abandon.
    if (integr == 2 && omega < 0)
        result = -result;
}

} // namespace formula
