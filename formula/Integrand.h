#pragma once
// What the integration routines integrate and the status codes they end
// with, apart from the routines (Integration.h) so that their kernels stand
// on it alone.

#include <cstdint>

namespace formula {

// Status codes (the ier word). 1-6 come from the routines, 7-9 from the
// callers (which report them alike), 10 from the drivers.
enum IntegrationStatus : std::int32_t {
    IntegrationOk = 0,
    IntegrationSubdivisionLimit = 1, // the maximum number of subintervals is reached
    IntegrationRoundoff = 2,         // roundoff prevents the requested accuracy
    IntegrationBadIntegrand = 3,     // extremely bad integrand behaviour at some point
    IntegrationNoConvergence = 4,    // the extrapolation does not converge
    IntegrationDivergent = 5,        // the integral is probably divergent or converges too slowly
    IntegrationInvalidInput = 6,     // nothing was computed
    IntegrationLimitTooLarge = 7,    // caller: the requested subinterval limit is too large
    IntegrationMomentsTooLarge = 8,  // caller: the requested number of Chebyshev moments is too large
    IntegrationNoMemory = 9,         // caller: allocating the work arrays failed
    IntegrationFloatingPoint = 10,   // an invalid floating-point operation ended the integration
    // Not a status of the table: the integrand's evaluation was stopped (a
    // Break) or ended in a way that ends the caller's evaluation at once.
    IntegrationAbandoned = -1,
};

// The function being integrated. evaluate() returns false to abandon the
// integration at once (status IntegrationAbandoned).
class Integrand {
public:
    virtual bool evaluate(double x, double& value) = 0;

protected:
    ~Integrand() = default;
};

} // namespace formula
