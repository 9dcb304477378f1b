/*
 * Hands each thread its own generator, constructed on that thread's first call.
 */
#include "formula/RandomGenerator.h"

namespace formula {

RandomGenerator& threadRandomGenerator()
{
    thread_local RandomGenerator generator;
    return generator;
}

} // namespace formula
