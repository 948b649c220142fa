travesa_fuzzer(fuzz_mixit ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_mixit.cpp DEPS mixit_internal base)
