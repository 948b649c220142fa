# What the Windows build takes from the Debian build machine besides the
# MinGW compiler and its zlib: the header-only libraries, through a folder
# of their own (the build machine's /usr/include as a whole would hand the
# cross compiler Linux headers), libdeflate and GoogleTest built from their
# sources.

# libdeflate from Debian's source package of the version the Linux build
# links, so that both write the same blocks.
set(TRAVESA_MINGW_LIBDEFLATE ${CMAKE_BINARY_DIR}/libdeflate)
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/mingw-libdeflate ${TRAVESA_MINGW_LIBDEFLATE}
                RESULT_VARIABLE libdeflate_result)
if(NOT libdeflate_result EQUAL 0)
  message(FATAL_ERROR "libdeflate for MinGW could not be built (scripts/mingw-libdeflate)")
endif()
set(LIBDEFLATE_INCLUDE_DIR ${TRAVESA_MINGW_LIBDEFLATE}/include)
set(LIBDEFLATE_LIBRARY ${TRAVESA_MINGW_LIBDEFLATE}/lib/libdeflate.a)

set(TRAVESA_HEADER_ONLY_INCLUDE ${CMAKE_BINARY_DIR}/header-only/include)
file(MAKE_DIRECTORY ${TRAVESA_HEADER_ONLY_INCLUDE})

# Links one header or header folder of the build machine into that folder.
function(travesa_stage_header_only name)
  find_path(found_in ${name} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT found_in)
    message(FATAL_ERROR "/usr/include/${name} is missing: run scripts/bootstrap")
  endif()
  file(CREATE_LINK ${found_in}/${name} ${TRAVESA_HEADER_ONLY_INCLUDE}/${name} SYMBOLIC)
  unset(found_in CACHE)
endfunction()

travesa_stage_header_only(CLI)
travesa_stage_header_only(nlohmann)

add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${TRAVESA_HEADER_ONLY_INCLUDE})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${TRAVESA_HEADER_ONLY_INCLUDE})

if(TRAVESA_TESTS)
  set(TRAVESA_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian googletest)")
  if(NOT EXISTS ${TRAVESA_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "${TRAVESA_GOOGLETEST_SOURCE} is missing: run scripts/bootstrap")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(${TRAVESA_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
