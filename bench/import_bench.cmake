travesa_bench(import_bench ${CMAKE_CURRENT_SOURCE_DIR}/import_bench.cpp DEPS targetdb archive base platform sample_writers test_support)
