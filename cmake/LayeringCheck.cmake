# The layering check (cmake/check_layering.py) and its tests, run by ctest.

# The check itself, on a small tree with faults planted in it.
set(fixture ${CMAKE_SOURCE_DIR}/cmake/tests/layering)
add_test(NAME Layering.NamesAWrongIncludeQtInAQtFreeLibraryAndAFolderLoop
         COMMAND sh -c "${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/check_layering.py ${fixture}/manifest.txt ${fixture}; echo rc=$?")
set_tests_properties(Layering.NamesAWrongIncludeQtInAQtFreeLibraryAndAFolderLoop PROPERTIES PASS_REGULAR_EXPRESSION
  "^shared/Common.h: lies in a folder of several libraries \\(left, right\\); list it in the one it belongs to
low/Low.cpp: includes <QString>, but low links no Qt
low/Low.cpp: includes \"high/High.h\" of high, which low does not link
folders include each other in a loop: high -> low \\(high/High.h includes \"low/Low.h\"\\); low -> high \\(low/Low.cpp includes \"high/High.h\"\\)
rc=1
$")
