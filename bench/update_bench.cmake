travesa_bench(update_bench ${CMAKE_CURRENT_SOURCE_DIR}/update_bench.cpp
  DEPS workspace targetdb archive_internal base platform sample_writers test_support)
