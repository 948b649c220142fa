travesa_single_file_program(make_samples ${CMAKE_CURRENT_LIST_DIR}/make_samples.cpp DEPS sample_writers)
