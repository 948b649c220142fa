# What `make windows` hands out, both holding the Windows programs stripped
# of their debugging information and a short read-me:
#   dist/travesa-<version>-win64.zip       to unpack anywhere;
#   dist/Travesa-<version>-setup.exe       the installer (NSIS, windows-installer.nsi).
# The version is the project's (CMakeLists.txt), as for the Linux build.

set(TRAVESA_DIST_NAME travesa-${PROJECT_VERSION}-win64)
set(TRAVESA_DIST_STAGE ${CMAKE_BINARY_DIR}/dist/${TRAVESA_DIST_NAME})
set(TRAVESA_DIST_ZIP ${PROJECT_SOURCE_DIR}/dist/${TRAVESA_DIST_NAME}.zip)
set(TRAVESA_SETUP_NAME Travesa-${PROJECT_VERSION}-setup.exe)
# Built in the build tree with everything else, so that its test finds it;
# `make windows` copies it to dist/.
set(TRAVESA_SETUP ${CMAKE_BINARY_DIR}/dist/${TRAVESA_SETUP_NAME})
# The programs handed out (host_sim, a stand-in for the host, is not one).
set(TRAVESA_WINDOWS_PROGRAMS travesa-cli travesa)

find_program(TRAVESA_MAKENSIS makensis REQUIRED)

configure_file(${CMAKE_CURRENT_LIST_DIR}/windows-readme.txt.in ${TRAVESA_DIST_STAGE}/README.txt NEWLINE_STYLE CRLF)

set(staged_programs)
set(installer_files "!macro InstallPrograms\n")
set(installer_removals "!macro RemovePrograms\n")
foreach(program ${TRAVESA_WINDOWS_PROGRAMS})
  set(staged ${TRAVESA_DIST_STAGE}/${program}.exe)
  add_custom_command(OUTPUT ${staged}
    COMMAND ${CMAKE_STRIP} --strip-debug -o ${staged} $<TARGET_FILE:${program}>
    DEPENDS ${program}
    VERBATIM)
  list(APPEND staged_programs ${staged})
  string(APPEND installer_files "  File \"${staged}\"\n")
  string(APPEND installer_removals "  Delete \"$INSTDIR\\${program}.exe\"\n")
endforeach()
string(APPEND installer_files "!macroend\n")
string(APPEND installer_removals "!macroend\n")
# What the installer script takes from the list: the files to install and
# remove, and whether there is a window for the Start menu.
set(installer_programs ${CMAKE_BINARY_DIR}/dist/installer-programs.nsh)
set(installer_window "")
if(travesa IN_LIST TRAVESA_WINDOWS_PROGRAMS)
  set(installer_window "!define WINDOW_PROGRAM\n")
endif()
file(GENERATE OUTPUT ${installer_programs}
     CONTENT "${installer_files}${installer_removals}${installer_window}")
add_custom_target(windows-stage DEPENDS ${staged_programs})

add_custom_target(windows-zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_SOURCE_DIR}/dist
  COMMAND ${CMAKE_COMMAND} -E remove -f ${TRAVESA_DIST_ZIP}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${TRAVESA_DIST_ZIP} --format=zip ${TRAVESA_DIST_NAME}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/dist
  COMMENT "Writing dist/${TRAVESA_DIST_NAME}.zip"
  VERBATIM)
add_dependencies(windows-zip windows-stage)

set(installer_script ${CMAKE_CURRENT_LIST_DIR}/windows-installer.nsi)
add_custom_command(OUTPUT ${TRAVESA_SETUP}
  COMMAND ${TRAVESA_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DSTAGE=${TRAVESA_DIST_STAGE}
          -DPROGRAMS=${installer_programs} -DOUTFILE=${TRAVESA_SETUP}
          -DICON=${PROJECT_SOURCE_DIR}/src/app/win32/icons/travesa.ico ${installer_script}
  DEPENDS ${installer_script} ${installer_programs} ${staged_programs} ${TRAVESA_DIST_STAGE}/README.txt
  COMMENT "Writing ${TRAVESA_SETUP_NAME}"
  VERBATIM)
add_custom_target(windows-installer ALL DEPENDS ${TRAVESA_SETUP})
add_dependencies(windows-installer windows-stage)

add_custom_target(windows-setup
  COMMAND ${CMAKE_COMMAND} -E copy ${TRAVESA_SETUP} ${PROJECT_SOURCE_DIR}/dist/${TRAVESA_SETUP_NAME}
  COMMENT "Writing dist/${TRAVESA_SETUP_NAME}"
  VERBATIM)
add_dependencies(windows-setup windows-installer)
