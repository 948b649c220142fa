# How the project's targets are made. Layers are one library per source
# folder; each target sees only its own headers and those of the targets it
# links, so a layer that does not link another cannot include it either.

set(TRAVESA_WARNINGS -Wall -Wextra)
if(TRAVESA_WERROR)
  list(APPEND TRAVESA_WARNINGS -Werror)
  # GCC 12 at -O3 warns that std::string's operator+ on a literal and a
  # temporary (`"-" + std::to_string(n)`) may copy overlapping memory; it
  # cannot, and GCC 13 no longer says so. The warning stays visible.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND TRAVESA_WARNINGS -Wno-error=restrict)
  endif()
endif()
# For the compilers only: a Windows program's resources go through windres.
list(JOIN TRAVESA_WARNINGS "$<SEMICOLON>" TRAVESA_WARNINGS)
set(TRAVESA_WARNINGS "$<$<COMPILE_LANGUAGE:C,CXX>:${TRAVESA_WARNINGS}>")

# Adds the listed sub-folders in order. A folder that is missing, or has no
# CMakeLists.txt, stops the configuration: a layer the build expects is a
# broken checkout, not something to skip.
function(travesa_add_folders)
  foreach(dir ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${dir}: the folder or its CMakeLists.txt is missing")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()

# Links `deps` to `target`, each of which must already be defined: layers are
# added lowest first, so a name that is not a target yet is a typo or a link
# upwards, and is refused here rather than at link time.
function(travesa_link target scope)
  foreach(dep ${ARGN})
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "${target} links '${dep}', which is not a target defined before it "
                          "(${CMAKE_CURRENT_LIST_FILE})")
    endif()
  endforeach()
  target_link_libraries(${target} ${scope} ${ARGN})
endfunction()

# Makes `headers` includable as "<prefix>/<file>.h" by `target` (and, with
# PUBLIC or INTERFACE, by whatever links it). The headers are linked into a
# folder of the target's own in the build tree; that folder, never the
# source tree, is what goes on the include path.
function(travesa_expose_headers target scope prefix)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${prefix})
  foreach(header ${ARGN})
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${prefix}/${name} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# The include prefix of the current source folder: its path below src/
# ("archive", "app/gui").
function(travesa_folder_prefix out)
  file(RELATIVE_PATH prefix ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(${out} ${prefix} PARENT_SCOPE)
endfunction()

# One library per source folder: every .cpp in the folder belongs to it (or
# the SOURCES given), so a new file needs no edit here. Its headers (every
# .h in the folder, or the HEADERS given) are included as "<PREFIX>/file.h",
# PREFIX being the folder's path below src/ unless given. A folder of
# headers only makes an interface library.
function(travesa_library name)
  cmake_parse_arguments(ARG "" "PREFIX" "SOURCES;HEADERS;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  set(headers ${ARG_HEADERS})
  if(NOT headers)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  if(NOT ARG_PREFIX)
    travesa_folder_prefix(ARG_PREFIX)
  endif()
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE ${TRAVESA_WARNINGS})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  travesa_expose_headers(${name} ${scope} ${ARG_PREFIX} ${headers})
  travesa_link(${name} ${scope} ${ARG_DEPS})
endfunction()

# The sub-folder of a layer that holds what only this system's build has:
# posix/ (Linux) or win32/ (Windows, MinGW-w64).
if(WIN32)
  set(TRAVESA_SYSTEM_FOLDER win32)
else()
  set(TRAVESA_SYSTEM_FOLDER posix)
endif()

# A travesa_library whose folder has, beside the sources every system
# shares, a posix/ and a win32/ sub-folder with each system's implementation
# of the same headers; only this system's sub-folder is built, and its
# headers are included as if they stood in the folder itself.
function(travesa_system_library name)
  set(here ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB sources CONFIGURE_DEPENDS ${here}/*.cpp ${here}/${TRAVESA_SYSTEM_FOLDER}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${here}/*.h ${here}/${TRAVESA_SYSTEM_FOLDER}/*.h)
  travesa_library(${name} SOURCES ${sources} HEADERS ${headers} ${ARGN})
endfunction()

# Every Windows program carries the manifest of cmake/windows-program.manifest,
# unless it names resources of its own (the window's, which hold a manifest).
if(WIN32)
  enable_language(RC)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows-program.rc.in ${CMAKE_BINARY_DIR}/windows-program.rc @ONLY)
endif()
function(travesa_add_manifest target)
  cmake_parse_arguments(ARG "" "RESOURCES" "" ${ARGN})
  if(NOT WIN32)
    return()
  endif()
  if(ARG_RESOURCES)
    target_sources(${target} PRIVATE ${ARG_RESOURCES})
  else()
    target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/windows-program.rc)
  endif()
endfunction()

# A program from every .cpp in its folder; its own headers are included as
# "<PREFIX>/file.h" and only by itself.
function(travesa_program name)
  cmake_parse_arguments(ARG "" "PREFIX" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT ARG_PREFIX)
    travesa_folder_prefix(ARG_PREFIX)
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${TRAVESA_WARNINGS})
  travesa_add_manifest(${name})
  travesa_expose_headers(${name} PRIVATE ${ARG_PREFIX} ${headers})
  travesa_link(${name} PRIVATE ${ARG_DEPS})
endfunction()

# A program built from one source file (tools, benchmarks, fuzz targets):
# it sees the headers of what it links, nothing else.
function(travesa_single_file_program name source)
  cmake_parse_arguments(ARG "" "RESOURCES" "DEPS" ${ARGN})
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE ${TRAVESA_WARNINGS})
  travesa_add_manifest(${name} RESOURCES ${ARG_RESOURCES})
  travesa_link(${name} PRIVATE ${ARG_DEPS})
endfunction()

# Fixtures shared between test programs are in tests/support and included as
# "testing/..."; the others are included by file name from their folder.

set(TRAVESA_SESSION_LOCK travesa-user-session)
# Tests get a home of their own, so nothing they trash or save reaches the
# real user's folders. Each property of the discovered tests holds one
# setting: their properties travel as one list of names and values, and a
# second setting in a value would be read as a property name.
set(TRAVESA_TEST_HOME ${CMAKE_BINARY_DIR}/test-home)

# One test program per tests/ folder, registered test by test in CTest.
# Tests of one system's implementation stand in its posix/ or win32/
# sub-folder. RESOURCES replaces a Windows test program's resources.
# SESSION_LOCK marks tests that take what a user session has only once
# (the main window's class, the single-copy claim, the block
# "ShareImport"): no two such tests run at once.
# NATIVE_ONLY names the sources that check against what only
# the native build has (pxlib, Qt, programs run as POSIX processes) and
# NATIVE_DEPS what they link; the Windows build leaves both out.
function(travesa_tests name)
  cmake_parse_arguments(ARG "SESSION_LOCK" "RESOURCES" "DEPS;NATIVE_ONLY;NATIVE_DEPS" ${ARGN})
  set(lock)
  if(ARG_SESSION_LOCK)
    set(lock RESOURCE_LOCK ${TRAVESA_SESSION_LOCK})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${TRAVESA_SYSTEM_FOLDER}/*.cpp)
  if(WIN32)
    foreach(native ${ARG_NATIVE_ONLY})
      if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${native})
        message(FATAL_ERROR "${name}: NATIVE_ONLY names ${native}, which is not in ${CMAKE_CURRENT_SOURCE_DIR}")
      endif()
      list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${native})
    endforeach()
  else()
    list(APPEND ARG_DEPS ${ARG_NATIVE_DEPS})
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${TRAVESA_WARNINGS})
  travesa_add_manifest(${name} RESOURCES ${ARG_RESOURCES})
  # The tests in posix/ and win32/ include their folder's helpers as well.
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    TRAVESA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TRAVESA_SAMPLES_DIR="${TRAVESA_PARADOX_SAMPLES}"
    TRAVESA_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  travesa_link(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  if(WIN32)
    # Under Wine each start of a program costs a second or more: the
    # program is one CTest test, run through the emulator the toolchain
    # names. Its own output names any test that failed.
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    if(lock)
      set_tests_properties(${name} PROPERTIES ${lock})
    endif()
    return()
  endif()
  include(GoogleTest)
  file(MAKE_DIRECTORY ${TRAVESA_TEST_HOME}/.local/share)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "HOME=${TRAVESA_TEST_HOME}" ENVIRONMENT_MODIFICATION "XDG_DATA_HOME=unset:" ${lock})
endfunction()

# Runs the test program `name` (made by travesa_tests) once more with one
# environment setting added, its tests named with `prefix`.
function(travesa_tests_again name prefix setting)
  if(WIN32)
    add_test(NAME ${prefix}${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${prefix}${name} PROPERTIES ENVIRONMENT "${setting}")
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    TEST_PREFIX ${prefix}
    PROPERTIES ENVIRONMENT "${setting}" ENVIRONMENT_MODIFICATION "HOME=set:${TRAVESA_TEST_HOME}")
endfunction()

# A libFuzzer target built from one source file in fuzz/.
function(travesa_fuzzer name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  travesa_single_file_program(${name} ${source} DEPS ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# A Google Benchmark program built from one source file in bench/.
function(travesa_bench name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  travesa_single_file_program(${name} ${source} DEPS ${ARG_DEPS} benchmark::benchmark)
endfunction()
