# The manual of the bundled model, which the Help menu opens by the name the
# model gives it.

# The worked examples of the manual, set up through the parameter editor's
# page rules and run through the program's host.
curvidor_add_tests(NAME model_manual_tests SOURCES tests/test_worked_examples.cpp
                   LIBS core editor_core platform platform_testing)
add_dependencies(model_manual_tests DriftKernel)
