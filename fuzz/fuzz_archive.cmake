travesa_fuzzer(fuzz_archive ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_archive.cpp DEPS archive base)
