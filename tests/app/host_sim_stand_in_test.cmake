# host_sim with a stand-in for the window (probe/window_stand_in.cpp), on
# either system (under Wine for Windows): it prints what the window left in
# the block once code 4 reaches its own window, and ends with 1 when the
# window ends without sending it.
#
#   cmake [-DWINE=...] -DBIN=<folder of the programs> -DEXE=<.exe or nothing>
#         -P host_sim_stand_in_test.cmake

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../support/wine_steps.cmake)

# The names as the programs see them.
if(WINE)
  windows_path(folder ${BIN})
  set(separator "\\")
else()
  set(folder ${BIN})
  set(separator "/")
endif()
set(stand_in ${folder}${separator}window_stand_in${EXE})

wine_run_ok(${BIN}/host_sim${EXE} --travesa ${stand_in} "${folder}${separator}Año.yaq")
set(expected "LegacyFile=${folder}${separator}Año.yaq\nDbFile=${folder}${separator}Año.QRW\nWorkFolderLeft=1\n")
if(NOT run_output STREQUAL expected)
  message(FATAL_ERROR "host_sim printed\n${run_output}\nexpected\n${expected}")
endif()

wine_run(${BIN}/host_sim${EXE} --travesa ${stand_in} "${folder}${separator}sin-aviso.yaq")
expect(run_code EQUAL 1)
expect(run_output MATCHES "Travesa terminó sin avisar al anfitrión")
