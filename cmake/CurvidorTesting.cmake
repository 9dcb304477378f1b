include(GoogleTest)

# curvidor_test_library(<target>)
# A library built for the tests (a test model, a user function library). It
# lands in bin/test-libraries, apart from the bundled model: the model file
# dialog opens in the program folder and should offer only real models.
function(curvidor_test_library target)
  set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/test-libraries)
endfunction()

# curvidor_add_tests(NAME <target> SOURCES <files...> LIBS <libs...> [UI])
# One GoogleTest program per folder and kind. UI programs run on Qt's
# offscreen platform so they need no display, with the one QApplication, the
# test fonts and the marked language of frame/testing.
function(curvidor_add_tests)
  cmake_parse_arguments(T "UI" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT T_SOURCES)
    return() # a folder whose tests are not written yet
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  curvidor_light_optimisation(${T_NAME})
  if(T_UI)
    target_link_libraries(${T_NAME} PRIVATE test_application test_font marked_language)
    # Qt and fontconfig keep caches for the process lifetime; leak reports there are noise.
    set(env "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0")
  else()
    set(env "")
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${env}"
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/tests)
endfunction()

# curvidor_add_fuzz_target(<name> LIBRARIES <libraries...> SOURCES <files...> [LIBS <libs...>])
# A libFuzzer target of the readers in <libraries>: built only with
# -DCURVIDOR_FUZZ=ON and clang, in a build folder of its own, where those
# libraries get coverage instrumentation too (build only the fuzz targets
# there). <libs> are linked as they are.
function(curvidor_add_fuzz_target name)
  cmake_parse_arguments(F "" "" "LIBRARIES;SOURCES;LIBS" ${ARGN})
  if(NOT (CURVIDOR_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
    return()
  endif()
  foreach(library IN LISTS F_LIBRARIES)
    target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
  endforeach()
  add_executable(${name} ${F_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${F_LIBRARIES} ${F_LIBS})
endfunction()
