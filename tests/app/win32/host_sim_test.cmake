# host_sim.exe as the main application: it starts travesa.exe with the
# demo's legacy file and no one at the window (unattended), and when the
# window hands off prints what it left in the block; the database named
# there exists and verifies.
#
#   cmake -DWINE=... -DBIN=<folder of the programs> -DWORK=<scratch folder>
#         -P host_sim_test.cmake

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../support/wine_steps.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{TRAVESA_HOME} ${WORK}/programa)
set(ENV{TRAVESA_UNATTENDED} 1)

wine_run_ok(${BIN}/make_samples.exe ${WORK})
windows_path(yaq ${WORK}/Tambo.yaq)
windows_path(database ${WORK}/Tambo.QRW)

wine_run_ok(${BIN}/host_sim.exe ${yaq})
string(REGEX MATCHALL "[^\n]+" fields "${run_output}")
list(FILTER fields INCLUDE REGEX "^(LegacyFile|DbFile|WorkFolderLeft)=")
set(expected "LegacyFile=${yaq}" "DbFile=${database}" "WorkFolderLeft=0")
if(NOT fields STREQUAL expected)
  message(FATAL_ERROR "host_sim printed\n${run_output}\nexpected the fields\n${expected}")
endif()

expect(EXISTS ${WORK}/Tambo.QRW)
wine_run_ok(${BIN}/travesa-cli.exe verify ${database})
wine_run_ok(${BIN}/travesa-cli.exe show ${database})
expect(run_output MATCHES "Nut.DB")
file(REMOVE_RECURSE ${WORK})
