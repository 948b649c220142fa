travesa_bench(deflate_level_bench ${CMAKE_CURRENT_SOURCE_DIR}/deflate_level_bench.cpp DEPS archive_internal base libdeflate::libdeflate ZLIB::ZLIB)
