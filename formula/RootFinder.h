#pragma once
// The zero finder behind Root and Root2: the bracketing method of Shampine and
// Watts (secant steps inside a bracket [B, C] with a sign change, bisection
// when the bracket shrinks too slowly) driven by reverse communication. The
// routine never evaluates the function: each call takes the value at the
// abscissa the previous call asked for and returns the next one, so the
// caller can evaluate compiled code in between (also nested in other
// searches or integrations).
//
// Use:
//     ROOTSTATE state = NewRootState();
//     int iflag = 0;
//     double x = 0, fx = 0;
//     do {
//         FindRootStep(x, fx, B, C, re, ae, iflag, state);
//         if (iflag < 0) fx = f(x);
//     } while (iflag < 0);
//     // iflag: a RootStatus; B is the best approximation, C the other end.

#include <cstdint>

namespace formula {

// Final statuses (iflag >= 1). The built-ins report iflag - 1 as error code.
enum RootStatus : std::int32_t {
    RootConverged = 1,     // bracket within tolerance, sign change, |f(B)| not grown
    RootExactZero = 2,     // f(B) == 0 exactly; the bracket may be wider than asked
    RootNearPole = 3,      // converged, but |f(B)| exceeds both starting values
    RootNoSignChange = 4,  // f has one sign at B and C: no zero of odd order
    RootTooManyValues = 5, // 500 function values without convergence
};

inline constexpr int kRootMaxValues = 500;

// The working record of one search; it holds no pointers, so a search that
// is abandoned half way needs no clean-up.
struct ROOTSTATE {
    std::int32_t index = 4; // machine constant serving as relative accuracy floor (2^-52)
    double unit = 1.0;      // compared by sign against function values
    double A = 0, P = 0, Q = 0;
    double ER = 0, AW = 0;
    double FA = 0, FB = 0, FC = 0;
    std::int32_t IC = 0;
    double RW = 0, FX = 0, CMB = 0, TOL = 0, ACMB = 0, ACBS = 0;
    std::int32_t KOUNT = 0;
};

// A record ready for a fresh search (index 4, unit 1, all else 0).
inline ROOTSTATE NewRootState()
{
    return ROOTSTATE{};
}

// |a| when b >= 0 (also -0), else -|a| (also when b is not a number).
double TransferSign(double a, double b);

// One step of the search (see above). iflag >= 0 or <= -4 starts a search;
// -1, -2, -3 hand over the value asked for; >= 1 is a final RootStatus.
// Always returns 0.
int FindRootStep(double& x, double fx, double& B, double& C, double RE, double AE, std::int32_t& iflag,
                 ROOTSTATE& state);

} // namespace formula
