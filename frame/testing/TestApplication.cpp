/*
 * Registers the environment before main runs; googletest then owns it.
 */
#include "frame/testing/TestApplication.h"

namespace {
[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtTestEnvironment);
} // namespace
