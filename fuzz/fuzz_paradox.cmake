travesa_fuzzer(fuzz_paradox ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_paradox.cpp DEPS paradox_internal)
