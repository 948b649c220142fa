travesa_bench(archive_bench ${CMAKE_CURRENT_SOURCE_DIR}/archive_bench.cpp DEPS archive_internal base ZLIB::ZLIB)
