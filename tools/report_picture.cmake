if(TRAVESA_GUI)
  travesa_single_file_program(report_picture ${CMAKE_CURRENT_LIST_DIR}/report_picture.cpp DEPS travesa_window sample_writers)
endif()
