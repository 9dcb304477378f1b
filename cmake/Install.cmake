# The install step: Curvidor, DriftOptions and the model libDriftKernel.so
# together in one program folder (Curvidor finds its model and editor beside
# itself, and the Help menu's manuals in its Documentation/EN/), a relative
# link bin/Curvidor to the program, and what a desktop needs to show it and
# open its projects: the desktop entry, the icon and the MIME type of .kpf
# files. Nothing else of the build is installed.
include(GNUInstallDirs)
foreach(kind BINDIR LIBDIR DATADIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
    message(FATAL_ERROR "CMAKE_INSTALL_${kind} must be relative to the install prefix")
  endif()
endforeach()

set(program_folder ${CMAKE_INSTALL_LIBDIR}/curvidor)
install(TARGETS Curvidor DriftOptions RUNTIME DESTINATION ${program_folder})
install(TARGETS DriftKernel LIBRARY DESTINATION ${program_folder})
install(FILES "${CURVIDOR_PROGRAM_MANUAL}" DESTINATION ${program_folder}/Documentation/EN)
install(FILES "${CURVIDOR_MODEL_MANUAL}" DESTINATION ${program_folder}/Documentation/EN)

set(share ${CMAKE_INSTALL_DATADIR})
install(FILES ${CMAKE_SOURCE_DIR}/app/desktop/curvidor.desktop DESTINATION ${share}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/app/desktop/curvidor.xml DESTINATION ${share}/mime/packages)
install(FILES ${CURVIDOR_ICON_FOLDER}/curvidor.svg DESTINATION ${share}/icons/hicolor/scalable/apps)
foreach(pixels 48 256)
  install(FILES ${CURVIDOR_ICON_FOLDER}/curvidor-${pixels}.png
          DESTINATION ${share}/icons/hicolor/${pixels}x${pixels}/apps RENAME curvidor.png)
endforeach()

# The link and the desktop databases are made at install time, under the
# prefix given then (cmake/InstallFinish.cmake).
file(RELATIVE_PATH link_target /${CMAKE_INSTALL_BINDIR} /${program_folder}/Curvidor)
install(CODE "set(CURVIDOR_LINK_TARGET \"${link_target}\")
set(CURVIDOR_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
set(CURVIDOR_DATADIR \"${CMAKE_INSTALL_DATADIR}\")")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/InstallFinish.cmake)

# The install step as a user runs it, into a temporary prefix and under DESTDIR.
add_test(NAME Install.IntoAPrefixAndUnderDestdir
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/app/tests/check_install.py ${CMAKE_BINARY_DIR}
                 ${CMAKE_INSTALL_BINDIR} ${program_folder} ${CMAKE_INSTALL_DATADIR} ${CMAKE_SOURCE_DIR})
set_tests_properties(Install.IntoAPrefixAndUnderDestdir PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
