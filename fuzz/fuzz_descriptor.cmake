travesa_fuzzer(fuzz_descriptor ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_descriptor.cpp DEPS workspace base)
