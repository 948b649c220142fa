travesa_fuzzer(fuzz_archive_checked ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_archive_checked.cpp DEPS archive_internal base)
