travesa_fuzzer(fuzz_update ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_update.cpp DEPS targetdb paradox base)
