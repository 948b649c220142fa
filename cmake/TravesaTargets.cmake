# How the project's targets are made. Layers are one library per source
# folder; each target sees only its own headers and the faces of the targets
# it links, so a layer that does not link another cannot include it either,
# and one that links it cannot reach past its face.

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

# Links `headers` into `root`/<prefix>/, so that a target with `root` on its
# include path includes them as "<prefix>/<file>.h". The build tree's
# folder, never the source tree, is what goes on the include path.
function(travesa_stage_headers root prefix)
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${prefix})
  foreach(header ${ARGN})
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${prefix}/${name} SYMBOLIC)
  endforeach()
endfunction()

# Makes `headers` includable as "<prefix>/<file>.h" by `target` (and, with
# PUBLIC or INTERFACE, by whatever links it), from a folder of the target's
# own in the build tree.
function(travesa_expose_headers target scope prefix)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  travesa_stage_headers(${root} ${prefix} ${ARGN})
  target_include_directories(${target} ${scope} ${root})
endfunction()

# The include prefix of the current source folder: its path below src/
# ("archive", "app/gui").
function(travesa_folder_prefix out)
  file(RELATIVE_PATH prefix ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(${out} ${prefix} PARENT_SCOPE)
endfunction()

# Stops the configure step when a header of the face includes a header of
# its own folder that is off the face: whoever links the library could not
# compile it.
function(travesa_check_face name prefix face all)
  foreach(header ${all})
    get_filename_component(file ${header} NAME)
    list(APPEND all_names ${file})
  endforeach()
  foreach(header ${face})
    get_filename_component(file ${header} NAME)
    list(APPEND face_names ${file})
  endforeach()
  foreach(header ${face})
    file(STRINGS ${header} includes REGEX "^#include \"${prefix}/[^/\"]+\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"${prefix}/([^/\"]+)\".*" "\\1" included "${line}")
      if(included IN_LIST all_names AND NOT included IN_LIST face_names)
        message(FATAL_ERROR "${name}: ${header} is on the face and includes ${prefix}/${included}, "
                            "which is not: list it in HEADERS too, or keep it out of the face header")
      endif()
    endforeach()
  endforeach()
endfunction()

# One library per source folder, made from the headers and sources found
# (travesa_library and travesa_system_library say where). Its headers are
# included as "<PREFIX>/file.h", PREFIX being the folder's path below src/
# unless given.
#   HEADERS    the library's face, by file name: the only headers of the
#              folder that the targets linking it may include. The
#              library's own sources see every header of the folder.
#              Without HEADERS the whole folder is the face (the helpers of
#              tests and tools, which have no insides to keep).
#   DEPS       linked PRIVATE: their headers are for the library's own files.
#   FACE_DEPS  linked PUBLIC: the libraries whose headers the face includes,
#              which whoever links the library must see as well.
# With HEADERS it also makes <name>_internal, an interface library that
# offers every header of the folder and links the library and all its
# dependencies. It is for the tests, benchmarks, fuzz targets and tools
# that work with a layer's insides; no layer links another's.
# A folder without sources makes an interface library.
function(travesa_make_library name)
  cmake_parse_arguments(ARG "" "PREFIX" "SOURCES;ALL_HEADERS;HEADERS;DEPS;FACE_DEPS" ${ARGN})
  if(NOT ARG_PREFIX)
    travesa_folder_prefix(ARG_PREFIX)
  endif()
  set(face ${ARG_ALL_HEADERS})
  if(ARG_HEADERS)
    set(face)
    foreach(file ${ARG_HEADERS})
      set(found)
      foreach(header ${ARG_ALL_HEADERS})
        get_filename_component(header_name ${header} NAME)
        if(header_name STREQUAL file)
          set(found ${header})
        endif()
      endforeach()
      if(NOT found)
        message(FATAL_ERROR "${name}: HEADERS names ${file}, which is not a header of ${CMAKE_CURRENT_SOURCE_DIR}")
      endif()
      list(APPEND face ${found})
    endforeach()
    travesa_check_face(${name} ${ARG_PREFIX} "${face}" "${ARG_ALL_HEADERS}")
  endif()
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE ${TRAVESA_WARNINGS})
    if(ARG_HEADERS)
      travesa_expose_headers(${name} INTERFACE ${ARG_PREFIX} ${face})
    else()
      travesa_expose_headers(${name} PUBLIC ${ARG_PREFIX} ${face})
    endif()
    travesa_link(${name} PRIVATE ${ARG_DEPS})
    travesa_link(${name} PUBLIC ${ARG_FACE_DEPS})
  else()
    add_library(${name} INTERFACE)
    travesa_expose_headers(${name} INTERFACE ${ARG_PREFIX} ${face})
    travesa_link(${name} INTERFACE ${ARG_DEPS} ${ARG_FACE_DEPS})
  endif()
  if(ARG_HEADERS)
    set(insides ${CMAKE_BINARY_DIR}/include/${name}_internal)
    travesa_stage_headers(${insides} ${ARG_PREFIX} ${ARG_ALL_HEADERS})
    if(ARG_SOURCES)
      target_include_directories(${name} PRIVATE ${insides})
    endif()
    add_library(${name}_internal INTERFACE)
    target_include_directories(${name}_internal INTERFACE ${insides})
    target_link_libraries(${name}_internal INTERFACE ${name} ${ARG_DEPS})
  endif()
endfunction()

# A library of one folder: every .cpp in it (or the SOURCES given) and every
# .h in it; the keywords are travesa_make_library's.
function(travesa_library name)
  cmake_parse_arguments(ARG "" "PREFIX" "SOURCES;HEADERS;DEPS;FACE_DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  travesa_make_library(${name} PREFIX "${ARG_PREFIX}" SOURCES ${ARG_SOURCES} ALL_HEADERS ${headers}
    HEADERS ${ARG_HEADERS} DEPS ${ARG_DEPS} FACE_DEPS ${ARG_FACE_DEPS})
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
# headers are included as if they stood in the folder itself. HEADERS may
# name headers of either sub-folder: those of the other system are left out.
function(travesa_system_library name)
  cmake_parse_arguments(ARG "" "" "HEADERS;DEPS;FACE_DEPS" ${ARGN})
  set(here ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB sources CONFIGURE_DEPENDS ${here}/*.cpp ${here}/${TRAVESA_SYSTEM_FOLDER}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${here}/*.h ${here}/${TRAVESA_SYSTEM_FOLDER}/*.h)
  set(face)
  foreach(file ${ARG_HEADERS})
    if(EXISTS ${here}/${file} OR EXISTS ${here}/${TRAVESA_SYSTEM_FOLDER}/${file})
      list(APPEND face ${file})
    elseif(NOT EXISTS ${here}/posix/${file} AND NOT EXISTS ${here}/win32/${file})
      message(FATAL_ERROR "${name}: HEADERS names ${file}, which is not a header of ${here}")
    endif()
  endforeach()
  travesa_make_library(${name} SOURCES ${sources} ALL_HEADERS ${headers}
    HEADERS ${face} DEPS ${ARG_DEPS} FACE_DEPS ${ARG_FACE_DEPS})
endfunction()

# Every Windows program carries the manifest of cmake/windows-program.manifest,
# unless it names resources of its own (the window's, which hold a manifest).
if(WIN32)
  enable_language(RC)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows-program.rc.in ${CMAKE_BINARY_DIR}/windows-program.rc @ONLY)
  # Included by the resources of the programs handed out.
  configure_file(${PROJECT_SOURCE_DIR}/cmake/program-version.rc.in ${CMAKE_BINARY_DIR}/program-version.rc @ONLY)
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
# "<PREFIX>/file.h" and only by itself. RESOURCES replaces a Windows
# program's resources.
function(travesa_program name)
  cmake_parse_arguments(ARG "" "PREFIX;RESOURCES" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT ARG_PREFIX)
    travesa_folder_prefix(ARG_PREFIX)
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${TRAVESA_WARNINGS})
  travesa_add_manifest(${name} RESOURCES ${ARG_RESOURCES})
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
    TRAVESA_MORE_SAMPLES_DIR="${TRAVESA_MORE_PARADOX_SAMPLES}"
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
