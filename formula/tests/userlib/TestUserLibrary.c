/* A user library for the tests of user library calls: functions in both
   argument forms, one that reports an error, one that changes the rounding
   mode, one that blocks until the test releases it, and one that reports
   how deep the stack is. */

#define _POSIX_C_SOURCE 199309L
#include <fenv.h>
#include <stdatomic.h>
#include <stdint.h>
#include <time.h>

double constant42(long* ier)
{
    (void)ier;
    return 42.0;
}

/* Weights tell the arguments apart, so their order shows. */
double weighted3(long* ier, double a, double b, double c)
{
    (void)ier;
    return a + 10.0 * b + 100.0 * c;
}

double sum20(long* ier, double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8,
             double a9, double a10, double a11, double a12, double a13, double a14, double a15, double a16, double a17,
             double a18, double a19, double a20)
{
    (void)ier;
    return a1 + 2 * a2 + 3 * a3 + 4 * a4 + 5 * a5 + 6 * a6 + 7 * a7 + 8 * a8 + 9 * a9 + 10 * a10 + 11 * a11 + 12 * a12 +
        13 * a13 + 14 * a14 + 15 * a15 + 16 * a16 + 17 * a17 + 18 * a18 + 19 * a19 + 20 * a20;
}

/* Error 77 for a negative argument. */
double failNegative(long* ier, double a)
{
    if (a < 0) {
        *ier = 77;
        return -1.0;
    }
    return 2.0 * a;
}

/* Writes the declared count back: not an error. */
double rewriteCount(long* ier, double a)
{
    *ier = 1;
    return a;
}

/* By address: doubles the first, sets the second to -1. */
double doubleFirstClearSecond(long* ier, double* a, double* b)
{
    (void)ier;
    *a = 2.0 * *a;
    *b = -1.0;
    return *a;
}

/* Leaves the rounding mode upward and an exception flag raised. */
double roundUpward(long* ier)
{
    (void)ier;
    fesetround(FE_UPWARD);
    feraiseexcept(FE_INEXACT);
    return 1.0;
}

/* The address of a local, to measure the caller's stack use. */
double stackAddress(long* ier)
{
    volatile char marker = 0;
    (void)ier;
    return (double)(uintptr_t)&marker;
}

static atomic_int released, inside;

/* Blocks until releaseBlocked() is called. */
double blockUntilReleased(long* ier)
{
    struct timespec pause = {0, 1000000};
    (void)ier;
    atomic_store(&inside, 1);
    while (!atomic_load(&released))
        nanosleep(&pause, NULL);
    atomic_store(&inside, 0);
    return 5.0;
}

/* Whether a call of blockUntilReleased() is waiting now. */
int insideBlockedCall(void)
{
    return atomic_load(&inside);
}

void releaseBlocked(void)
{
    atomic_store(&released, 1);
}

void holdBlocked(void)
{
    atomic_store(&released, 0);
}

/* Faults: a write through a null address, an integer division by zero and
   a recursion without end. */
double writeThroughNull(long* ier, double a)
{
    volatile int* volatile nowhere = 0;
    (void)ier;
    *nowhere = (int)a;
    return a;
}

double divideByZero(long* ier, double a)
{
    volatile int zero = 0;
    (void)ier;
    return (double)((int)a / zero);
}

#pragma GCC diagnostic ignored "-Winfinite-recursion"
static double recurse(volatile double depth)
{
    volatile char frame[256];
    frame[0] = (char)depth;
    return recurse(depth + 1) + frame[0];
}

double recurseForever(long* ier, double a)
{
    (void)ier;
    return recurse(a);
}
