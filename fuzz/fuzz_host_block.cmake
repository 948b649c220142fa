travesa_fuzzer(fuzz_host_block ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_host_block.cpp DEPS platform)
