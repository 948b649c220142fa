# Cross-compiling the Windows programs on Debian with MinGW-w64 (the POSIX
# threads flavour, for std::thread and std::mutex). Used by `make windows`:
#   cmake -S . -B build-win --toolchain cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TRAVESA_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TRAVESA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TRAVESA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TRAVESA_MINGW_TRIPLET}-windres)

# Libraries (zlib) come from the MinGW tree only, never from the build
# machine's own /usr/lib; programs such as the code generators of the build
# itself are still looked for on the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${TRAVESA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Each .exe runs alone: the C++ runtime, libgcc, winpthread and zlib are
# linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(ZLIB_USE_STATIC_LIBS ON)

# CTest runs the test programs through Wine.
find_program(TRAVESA_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(TRAVESA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TRAVESA_WINE})
endif()
