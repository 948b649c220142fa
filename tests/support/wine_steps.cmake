# Steps for the test scripts that run Windows programs under Wine, as a
# user would from a command prompt (cmake -P; WINE names the loader, the
# caller's environment names the prefix).

# The name a Windows program gives the Linux path `path`: Wine shows the
# whole file system as drive Z:.
function(windows_path out path)
  string(REPLACE "/" "\\" native "${path}")
  set(${out} "Z:${native}" PARENT_SCOPE)
endfunction()

# Runs a Windows program with its arguments; sets `run_code` and `run_output`
# (standard output then standard error, lines ending in LF) in the caller.
function(wine_run)
  execute_process(COMMAND ${WINE} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REPLACE "\r\n" "\n" out "${out}${err}")
  set(run_code "${code}" PARENT_SCOPE)
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

# Runs a program that must end with 0; stops the test with its output
# otherwise.
function(wine_run_ok)
  wine_run(${ARGN})
  if(NOT run_code EQUAL 0)
    message(FATAL_ERROR "${ARGN}\nended with ${run_code}:\n${run_output}")
  endif()
  set(run_output "${run_output}" PARENT_SCOPE)
endfunction()

# Stops the test when `condition` (the arguments of if()) does not hold.
macro(expect)
  if(NOT (${ARGN}))
    message(FATAL_ERROR "expected: ${ARGN}")
  endif()
endmacro()
