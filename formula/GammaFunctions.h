#pragma once
// The gamma function family of the built-ins gamma, lngamma and gammp, also
// used for the chi-square probability of the fitting.

namespace formula {

// ln Gamma(x) for x > 0 by the Lanczos approximation.
double LnGamma(double x);

// ln |Gamma(x)| for any x: +infinity at zero and at the negative integers,
// not-a-number below -1e15 and for not-a-number.
double LnAbsGamma(double x);

// Gamma(x) for any x: an infinity at the poles (+infinity at +0, at odd
// negative integers; -infinity at -0 and at even negative integers),
// not-a-number below -1e15 and for not-a-number; overflow gives +infinity.
double GammaFunction(double x);

// The regularized lower incomplete gamma function P(a, x) = gamma(a, x) / Gamma(a):
// the series below x = a + 1, the continued fraction from there on.
double IncompleteGamma(double a, double x);

// P(a, x) by its series. Status 0, 1 when x < 0 (result 0), 2 when 10000
// terms did not converge (result from the last partial sum).
int GammaSeries(double& result, double a, double x);

// Q(a, x) = 1 - P(a, x) by the modified Lentz continued fraction. Status 0,
// or 1 when 10000 steps did not converge (the value is written all the same).
int GammaContinuedFraction(double& result, double a, double x);

} // namespace formula
