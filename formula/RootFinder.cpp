/*
 * Advances a bracketing zero search by one function value per call, with iflag as the place to
 * resume and ROOTSTATE as the memory between calls. Any iflag outside -1 to -3 sets the tolerances
 * and asks for f(C); -1 stores that value and asks for f(B); -2 and -3 store the value at B and
 * let iterate choose the next abscissa or a final status. B, C, iflag and the state must come back
 * unchanged between calls.
 */
#include "formula/RootFinder.h"

#include "formula/NumericRoutines.h"

#include <algorithm>
#include <cmath>

namespace formula {

namespace {

bool sameSign(const ROOTSTATE& s, double f1, double f2)
{
    return TransferSign(s.unit, f1) == TransferSign(s.unit, f2);
}

void start(double& x, double& B, double& C, double RE, double AE, std::int32_t& iflag, ROOTSTATE& s)
{
    s.ER = MachineConstant(s.index);
    s.RW = std::max(RE, s.ER);
    s.AW = std::max(AE, 0.0);
    s.IC = 0;
    s.ACBS = std::fabs(B - C);
    s.A = C;
    x = C;
    iflag = -1;
}

// Runs after the value at B has been stored; ends with a final status or
// with the next abscissa to evaluate.
void iterate(double& x, double& B, double& C, std::int32_t& iflag, ROOTSTATE& s)
{
    if (std::fabs(s.FB) > std::fabs(s.FC)) {
        // B carries the smaller function value.
        s.A = B;
        s.FA = s.FB;
        B = C;
        s.FB = s.FC;
        C = s.A;
        s.FC = s.FA;
    }
    s.CMB = (C - B) * 0.5;
    s.ACMB = std::fabs(s.CMB);
    s.TOL = std::fabs(B) * s.RW + s.AW;
    if (s.TOL >= s.ACMB) {
        if (sameSign(s, s.FB, s.FC))
            iflag = RootNoSignChange;
        else if (std::fabs(s.FB) > s.FX)
            iflag = RootNearPole;
        else
            iflag = RootConverged;
        return;
    }
    if (s.KOUNT >= kRootMaxValues) {
        iflag = RootTooManyValues;
        return;
    }
    // The secant step is P / Q. With A=3, FA=3, B=1, FB=-1 it is 2 / 4, moving B to 1.5. Keeping P
    // nonnegative lets the tests below avoid dividing.
    s.P = (B - s.A) * s.FB;
    s.Q = s.FA - s.FB;
    if (s.P < 0) {
        s.P = -s.P;
        s.Q = -s.Q;
    }
    s.A = B;
    s.FA = s.FB;
    s.IC += 1;
    bool bisect = false;
    // IC is reset only once the half-width has shrunk more than eightfold, so bisection repeats
    // until then.
    if (s.IC >= 4) {
        if (8.0 * s.ACMB >= s.ACBS) {
            bisect = true;
        } else {
            s.IC = 0;
            s.ACBS = s.ACMB;
        }
    }
    // Short steps become TOL towards C; steps past the midpoint or away from C bisect, as does Q
    // == 0 with P > 0.
    if (bisect)
        B = (B + C) * 0.5;
    else if (s.P <= std::fabs(s.Q) * s.TOL)
        B = B + TransferSign(s.TOL, s.CMB);
    else if (s.P >= s.CMB * s.Q)
        B = (B + C) * 0.5;
    else
        B = B + s.P / s.Q;
    x = B;
    iflag = -3;
}

} // namespace

double TransferSign(double a, double b)
{
    double magnitude = std::fabs(a);
    return b >= 0 ? magnitude : -magnitude;
}

int FindRootStep(double& x, double fx, double& B, double& C, double RE, double AE, std::int32_t& iflag,
                 ROOTSTATE& state)
{
    switch (iflag) {
    case -1:
        state.FA = fx;
        x = B;
        iflag = -2;
        return 0;
    case -2:
        state.FB = fx;
        if (state.FB == 0) {
            iflag = RootExactZero;
            return 0;
        }
        state.KOUNT = 2;
        state.FC = state.FA;
        state.FX = std::max(std::fabs(state.FB), std::fabs(state.FC));
        iterate(x, B, C, iflag, state);
        return 0;
    case -3:
        state.FB = fx;
        if (state.FB == 0) {
            iflag = RootExactZero;
            return 0;
        }
        state.KOUNT += 1;
        // The previous B, kept in A, becomes C to restore the sign change.
        if (sameSign(state, state.FB, state.FC)) {
            C = state.A;
            state.FC = state.FA;
        }
        iterate(x, B, C, iflag, state);
        return 0;
    default: start(x, B, C, RE, AE, iflag, state); return 0;
    }
}

} // namespace formula
