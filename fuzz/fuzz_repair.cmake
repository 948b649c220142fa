travesa_fuzzer(fuzz_repair ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_repair.cpp DEPS app archive paradox targetdb workspace base)
