travesa_fuzzer(fuzz_paradox_index ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_paradox_index.cpp DEPS paradox_internal)
