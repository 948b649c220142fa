# The installer under Wine, in the tests' prefix: a silent install puts the
# programs under Program Files with a Start-menu entry for the window and an
# entry among the installed programs (with its publisher); the installed
# command line imports the demo's legacy file into a database that
# verifies; the silent uninstaller takes all of it away again, the
# programs' working folders included, leaving the prefix as it was.
#
#   cmake -DWINE=... -DSETUP=...setup.exe -DMAKE_SAMPLES=...make_samples.exe
#         -DPROGRAMS=travesa-cli,travesa -DWORK=<scratch folder> -P installer_test.cmake

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../support/wine_steps.cmake)

string(REPLACE "," ";" PROGRAMS "${PROGRAMS}")
set(drive_c $ENV{WINEPREFIX}/drive_c)
set(installed ${drive_c}/Program\ Files/Travesa)
set(shortcut "${drive_c}/ProgramData/Microsoft/Windows/Start Menu/Programs/Travesa para Quorel.lnk")
set(uninstall_key "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Travesa")
expect(IS_DIRECTORY "${drive_c}")
# A run that failed half-way may have left its install behind.
if(EXISTS "${installed}")
  file(REMOVE_RECURSE "${installed}" "${shortcut}")
  wine_run(reg delete ${uninstall_key} /f)
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# The import's working folders stay in the scratch folder, not in the prefix.
set(ENV{TRAVESA_HOME} ${WORK}/programa)

wine_run_ok(${SETUP} /S)
foreach(program ${PROGRAMS})
  expect(EXISTS "${installed}/${program}.exe")
endforeach()
expect(EXISTS "${installed}/uninstall.exe")
if(travesa IN_LIST PROGRAMS)
  expect(EXISTS "${shortcut}")
else()
  expect(NOT EXISTS "${shortcut}")
endif()
wine_run_ok(reg query ${uninstall_key} /v UninstallString)
expect(run_output MATCHES "Program Files.Travesa.uninstall.exe")
wine_run_ok(reg query ${uninstall_key} /v Publisher)
expect(run_output MATCHES "Halvane")

wine_run_ok(${MAKE_SAMPLES} ${WORK})
windows_path(yaq ${WORK}/Tambo.yaq)
windows_path(database ${WORK}/Tambo.QRW)
wine_run_ok("${installed}/travesa-cli.exe" import-yaq ${yaq})
expect(run_output MATCHES "Archivo importado correctamente")
wine_run_ok("${installed}/travesa-cli.exe" verify ${database})

# What the programs leave beside themselves when they may write there: the
# uninstaller takes it away too.
file(WRITE "${installed}/Plode/Tambo.000/Ing.DB" "")
file(WRITE "${installed}/Temp/abcdef/DB.def" "")

# The uninstaller runs in place (_?=) so that this waits for it; it then
# cannot remove itself, and this does. _?= takes the rest of the command
# line as the folder, unquoted: given in two pieces, Wine joins them with
# the space and adds no quotes, which would hide the switch (the
# uninstaller would then hand over to a copy of itself and return at once).
wine_run_ok("${installed}/uninstall.exe" /S "_?=C:\\Program" "Files\\Travesa")
file(GLOB left RELATIVE "${installed}" "${installed}/*")
expect(left STREQUAL "uninstall.exe")
expect(NOT EXISTS "${shortcut}")
wine_run(reg query ${uninstall_key})
expect(NOT run_code EQUAL 0)
file(REMOVE_RECURSE "${installed}")
file(REMOVE_RECURSE ${WORK})
