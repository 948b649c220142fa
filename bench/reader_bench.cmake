travesa_bench(reader_bench ${CMAKE_CURRENT_SOURCE_DIR}/reader_bench.cpp DEPS legacy mixit sample_writers)
