travesa_fuzzer(fuzz_paradox_blob ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_paradox_blob.cpp DEPS paradox_internal)
