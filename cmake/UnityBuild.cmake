# Batches of a target's files compiled as one: most of a file's compile time
# here is spent reading Qt's, GoogleTest's and our own headers, which a batch
# reads once (a batch of eight takes a fifth of the time of its eight files).
# CMake's own unity build names each file by its absolute path, so the batch
# differs in every clone and ccache could not share it between clones; these
# batches name their files relative to themselves.
#
# A file stays on its own when it has definitions or options of its own or is
# marked SKIP_UNITY_BUILD_INCLUSION (names at file scope that clash with a
# neighbour's). -DCURVIDOR_UNITY=OFF compiles every file alone, which shows a
# file that uses a header only a neighbour in its batch included.
option(CURVIDOR_UNITY "Compile each target's files in batches" ON)

# Files compiled alone: names at file scope (in an anonymous namespace, or a
# `using namespace`) that clash with a file of the same batch, the X
# headers' macros (Below, KeyPress, None), and the benchmarks' replacement of
# the global allocation functions, whose callers must not see it inline. When a new file makes a batch fail with
# "redefinition of" a neighbour's name, rename one of the two or add the later
# file here.
set(curvidor_unity_alone
    bench/AllocationCounter.cpp
    analysis/tests/test_smoothing_methods.cpp
    analysis/ui/NLSFDialog.cpp
    analysis/ui/NLSFNewDataSet.cpp
    app/ApplicationSetup.cpp
    app/ParameterEditorCommands.cpp
    app/tests/test_fitting_dialog.cpp
    app/tests/test_fixed_x_curves.cpp
    core/ModelHostParameterBlocks.cpp
    core/project/ProjectVersion.cpp
    core/tests/test_language_resources.cpp
    core/tests/test_model_store.cpp
    core/tests/test_project_old_files.cpp
    core/tests/test_project_placements.cpp
    core/tests/test_project_save_load.cpp
    core/tests/test_project_store_data.cpp
    editor/ChargeStates.cpp
    editor/ParameterBounds.cpp
    editor/tests/test_interface_transmission.cpp
    editor/tests/ui/test_carriers_page.cpp
    editor/tests/ui/test_external_parms_page.cpp
    editor/tests/ui/test_init_conc_page.cpp
    editor/tests/ui/test_photogeneration_page.cpp
    editor/tests/ui/test_transmission_page.cpp
    editor/ui/ExternalParmsPage.cpp
    editor/ui/NewParmSetDialog.cpp
    editor/ui/ParmSheet.cpp
    editor/ui/SpectralDialogs.cpp
    editor/ui/TransmissionPage.cpp
    editor/ui/TrapDialogs.cpp
    editor/ui/TrapPages.cpp
    editor/ui/TrapsPage.cpp
    formula/BreakCalcState.cpp
    formula/CalculationWorker.cpp
    formula/StraightRun.cpp
    formula/tests/test_array_handles.cpp
    formula/tests/test_array_storage.cpp
    formula/tests/test_builtin_functions.cpp
    formula/tests/test_interpolation_table.cpp
    formula/tests/test_numeric_routines.cpp
    formula/tests/test_power_routine.cpp
    frame/OptionsValues.cpp
    frame/tests/test_options_apply.cpp
    frame/tests/test_time_limits.cpp
    graph/ModelFunctionChoice.cpp
    graph/tests/test_duplicate_graph_name.cpp
    graph/tests/test_graph_lines.cpp
    graph/ui/AxisPages.cpp
    graph/ui/NewFuncNameDlg.cpp
    graph/ui/NewXDialog.cpp
    graph/ui/OptionsDialog.cpp
    graph/ui/SelectFunctionDialog.cpp
    model/CurrentSmoothing.cpp
    program/ArrayPropertiesDialogLogic.cpp
    program/IdentifierRules.cpp
    program/ui/ArrayWindows.cpp
    program/ui/CodeEditorSettings.cpp
    program/ui/LocalParametersCommand.cpp
    program/ui/ParmDialog.cpp
    program/ui/SubroutineNameDlg.cpp
    tools/walk/window/XInput.cpp
)
set(CURVIDOR_UNITY_BATCH 8 CACHE STRING "Files per batch of a unity build")

function(curvidor_write_unity_batch target index files)
  set(dir ${CMAKE_BINARY_DIR}/unity/${target})
  set(text "")
  foreach(file IN LISTS files)
    file(RELATIVE_PATH relative ${dir} ${file})
    string(APPEND text "#include \"${relative}\"\n")
  endforeach()
  set(batch ${dir}/batch${index}.cpp)
  file(CONFIGURE OUTPUT ${batch} CONTENT "${text}" @ONLY)
  target_sources(${target} PRIVATE ${batch})
endfunction()

function(curvidor_unity_target target)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(batched "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE file)
    get_source_file_property(skip ${file} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    get_source_file_property(definitions ${file} TARGET_DIRECTORY ${target} COMPILE_DEFINITIONS)
    get_source_file_property(options ${file} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
    cmake_path(RELATIVE_PATH file BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE relative)
    if(relative IN_LIST curvidor_unity_alone)
      set(skip ON)
    endif()
    if(skip OR definitions OR options OR NOT file MATCHES "^${CMAKE_SOURCE_DIR}/")
      continue()
    endif()
    list(APPEND batched ${file})
  endforeach()
  list(LENGTH batched count)
  if(count LESS 2)
    return()
  endif()
  set_source_files_properties(${batched} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  # A test class deriving from a fixture in an anonymous namespace is fine in
  # its own file; GCC warns once the file is included by another.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  set(index 0)
  foreach(first RANGE 0 ${count} ${CURVIDOR_UNITY_BATCH})
    if(first LESS count)
      list(SUBLIST batched ${first} ${CURVIDOR_UNITY_BATCH} batch)
      curvidor_write_unity_batch(${target} ${index} "${batch}")
      math(EXPR index "${index} + 1")
    endif()
  endforeach()
endfunction()

if(CURVIDOR_UNITY)
  curvidor_collect_targets(${CMAKE_SOURCE_DIR} unity_targets)
  foreach(target IN LISTS unity_targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
      curvidor_unity_target(${target})
    endif()
  endforeach()
endif()
