# The host simulator speaks the POSIX socket form of the window messages;
# the Windows build has no window to hand off from yet.
if(WIN32)
  return()
endif()
travesa_single_file_program(host_sim ${CMAKE_CURRENT_LIST_DIR}/host_sim.cpp DEPS platform)
