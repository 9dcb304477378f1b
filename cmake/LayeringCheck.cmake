# The layering check: every target's sources and direct links, written at the
# end of the configure step, and the check over them and the includes
# (cmake/check_layering.py), run by ctest.

function(curvidor_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    curvidor_collect_targets(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# One line per fact: "target NAME TYPE", then its "source PATH" lines (relative
# to the source root) and its "link NAME" lines (direct links only: PUBLIC,
# PRIVATE and INTERFACE).
function(curvidor_write_layering_manifest file)
  curvidor_collect_targets(${CMAKE_SOURCE_DIR} targets)
  set(text "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(interface_links ${target} INTERFACE_LINK_LIBRARIES)
    string(APPEND text "target ${target} ${type}\n")
    foreach(source IN LISTS sources)
      if(source)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE)
        cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${CMAKE_SOURCE_DIR})
        string(APPEND text "source ${source}\n")
      endif()
    endforeach()
    set(all_links ${links} ${interface_links})
    list(REMOVE_DUPLICATES all_links)
    foreach(link IN LISTS all_links)
      if(link)
        string(APPEND text "link ${link}\n")
      endif()
    endforeach()
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}" @ONLY)
endfunction()

curvidor_write_layering_manifest(${CMAKE_BINARY_DIR}/layering-manifest.txt)
# Every folder is checked for circles among its files.
add_test(NAME Layering.EveryIncludeFollowsALinkAndNoFolderLoopsOrFileCircles
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/check_layering.py
                 ${CMAKE_BINARY_DIR}/layering-manifest.txt ${CMAKE_SOURCE_DIR})

# The check itself, on a small tree with faults planted in it.
set(fixture ${CMAKE_SOURCE_DIR}/cmake/tests/layering)
add_test(NAME Layering.NamesAWrongIncludeQtInAQtFreeLibraryAFolderLoopAndAFileCircle
         COMMAND sh -c "${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/check_layering.py ${fixture}/manifest.txt ${fixture}; echo rc=$?")
set_tests_properties(Layering.NamesAWrongIncludeQtInAQtFreeLibraryAFolderLoopAndAFileCircle PROPERTIES PASS_REGULAR_EXPRESSION
  "^shared/Common.h: lies in a folder of several libraries \\(left, right\\); list it in the one it belongs to
low/Low.cpp: includes <QString>, but low links no Qt
low/Low.cpp: includes \"high/High.h\" of high, which low does not link
folders include each other in a loop: high -> low \\(high/High.h includes \"low/Low.h\"\\); low -> high \\(low/Low.cpp includes \"high/High.h\"\\)
files of high/ui include each other in a circle: Panel -> Window \\(high/ui/Panel.cpp includes \"high/ui/Window.h\"\\); Window -> Panel \\(high/ui/WindowInput.cpp includes \"high/ui/Panel.h\"\\)
rc=1
$")
