travesa_single_file_program(host_sim ${CMAKE_CURRENT_LIST_DIR}/host_sim.cpp DEPS platform_internal)
