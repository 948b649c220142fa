# dist/travesa-<version>-win64.zip: the Windows programs, stripped of their
# debugging information, and a short read-me, in one folder. The version is
# the project's (CMakeLists.txt), as for the Linux build.

set(TRAVESA_DIST_NAME travesa-${PROJECT_VERSION}-win64)
set(TRAVESA_DIST_STAGE ${CMAKE_BINARY_DIR}/dist/${TRAVESA_DIST_NAME})
set(TRAVESA_DIST_ZIP ${PROJECT_SOURCE_DIR}/dist/${TRAVESA_DIST_NAME}.zip)
# The programs the zip holds; the host simulator joins them when it is
# built for Windows.
set(TRAVESA_WINDOWS_PROGRAMS travesa-cli travesa)

configure_file(${CMAKE_CURRENT_LIST_DIR}/windows-readme.txt.in ${TRAVESA_DIST_STAGE}/README.txt NEWLINE_STYLE CRLF)

set(strip_commands)
foreach(program ${TRAVESA_WINDOWS_PROGRAMS})
  list(APPEND strip_commands COMMAND ${CMAKE_STRIP} --strip-debug -o ${TRAVESA_DIST_STAGE}/${program}.exe
       $<TARGET_FILE:${program}>)
endforeach()

add_custom_target(windows-zip
  ${strip_commands}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_SOURCE_DIR}/dist
  COMMAND ${CMAKE_COMMAND} -E remove -f ${TRAVESA_DIST_ZIP}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${TRAVESA_DIST_ZIP} --format=zip ${TRAVESA_DIST_NAME}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/dist
  DEPENDS ${TRAVESA_WINDOWS_PROGRAMS}
  COMMENT "Writing dist/${TRAVESA_DIST_NAME}.zip"
  VERBATIM)
