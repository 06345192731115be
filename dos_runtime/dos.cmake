# TOVREL.COM: the driver, the DOS services and our own small runtime,
# linked by dos_runtime/com.ld into one flat image loaded at 100h.
add_executable(tovrel
  dos_runtime/start.cc
  dos_runtime/heap.cc
  dos_runtime/string_functions.cc
  dos_runtime/library_hooks.cc
  dos_services/command_line.cc
  dos_services/dos_name.cc
  dos_services/host_services-dos.cc
  ${driver_sources}
  main.cc)
target_include_directories(tovrel PRIVATE ${CMAKE_SOURCE_DIR})
set(com_script ${CMAKE_SOURCE_DIR}/dos_runtime/com.ld)
target_link_options(tovrel PRIVATE -Wl,-T,${com_script}
  -Wl,-Map,${CMAKE_BINARY_DIR}/TOVREL.MAP)
set_target_properties(tovrel PROPERTIES
  OUTPUT_NAME TOVREL SUFFIX .COM LINK_DEPENDS ${com_script})
