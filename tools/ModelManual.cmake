# The manual of the bundled model, which the Help menu opens by the name the
# model gives it (its text 2001), built from model/manual/ like the program's
# manual: model_manual_text fills the parameter tables of the Markdown text
# in from the model's own definitions and the worked examples' tables and
# numbers from runs of the built model library, make_manual renders it into
# bin/Documentation/EN/; cmake/Install.cmake installs it there.
add_library(model_manual_pages STATIC ModelParameterPages.cpp ManualPlaceholders.cpp)
target_include_directories(model_manual_pages PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(model_manual_pages PUBLIC editor_core PRIVATE drift_model model_driver)
add_library(model_manual_examples STATIC WorkedExamples.cpp)
target_include_directories(model_manual_examples PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(model_manual_examples PUBLIC core editor_core PRIVATE model_manual_pages parameter_blocks platform)
add_executable(model_manual_text model_manual_text.cpp)
target_link_libraries(model_manual_text PRIVATE model_manual_pages model_manual_examples platform)

set(model_manual_source ${CMAKE_SOURCE_DIR}/model/manual/charge-carrier-kinetics.md)
set(model_manual_markdown ${CMAKE_BINARY_DIR}/model-manual/charge-carrier-kinetics.md)
set(model_manual "${CMAKE_BINARY_DIR}/bin/Documentation/EN/Charge carrier kinetics - _Curvidor plugin_ - User Manual.pdf")
add_custom_command(OUTPUT ${model_manual_markdown}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/model-manual
                   COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                           $<TARGET_FILE:model_manual_text> ${model_manual_source} $<TARGET_FILE:DriftKernel>
                           ${model_manual_markdown}
                   DEPENDS model_manual_text DriftKernel ${model_manual_source}
                   VERBATIM)
add_custom_command(OUTPUT ${model_manual}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bin/Documentation/EN
                   COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                           $<TARGET_FILE:make_manual> --title "Charge carrier kinetics - User Manual"
                           ${model_manual_markdown} ${model_manual}
                   DEPENDS make_manual ${model_manual_markdown}
                   VERBATIM)
add_custom_target(model_manual ALL DEPENDS ${model_manual})
set(CURVIDOR_MODEL_MANUAL ${model_manual} PARENT_SCOPE)

# The manual's parameter tables against the model as the program loads it,
# and its worked examples, set up through the parameter editor's page rules
# and run through the program's host.
curvidor_add_tests(NAME model_manual_tests SOURCES tests/test_model_manual_tables.cpp tests/test_worked_examples.cpp
                   LIBS model_manual_pages model_manual_examples core editor_core parameter_blocks model_testing
                        plugin_interface platform platform_testing)
target_compile_definitions(model_manual_tests PRIVATE
  CURVIDOR_MODEL_MANUAL_SOURCE="${model_manual_source}"
  CURVIDOR_MODEL_MANUAL_MARKDOWN="${model_manual_markdown}")
# The worked examples' stored results, beside those of the model's own physics cases.
set_source_files_properties(tests/test_worked_examples.cpp PROPERTIES COMPILE_DEFINITIONS
                            CURVIDOR_PINNED_DATA="${CMAKE_SOURCE_DIR}/model/tests/data/pinned")
add_dependencies(model_manual_tests DriftKernel model_manual)
