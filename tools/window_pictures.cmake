if(TRAVESA_GUI)
  travesa_single_file_program(window_pictures ${CMAKE_CURRENT_LIST_DIR}/window_pictures.cpp DEPS travesa_window sample_writers)
endif()
