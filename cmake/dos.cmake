# TOVREL.COM: the driver, the DOS services and our own small runtime,
# linked by dos_runtime/com.ld into one flat image loaded at 100h (by way
# of TOVREL.ELF, whose image objcopy writes out).
add_executable(tovrel
  dos_runtime/start.cc
  dos_runtime/critical_error.cc
  dos_runtime/devices.cc
  dos_runtime/environment.cc
  dos_runtime/exec.cc
  dos_runtime/find.cc
  dos_runtime/heap.cc
  dos_runtime/string_functions.cc
  dos_runtime/library_hooks.cc
  dos_services/command_line.cc
  dos_services/dos_device.cc
  dos_services/dos_name.cc
  dos_services/dos_path.cc
  dos_services/host_services-dos.cc
  dos_services/refusal.cc
  dos_services/stamp_key.cc
  ${driver_sources}
  main.cc
  version.cc)
target_include_directories(tovrel PRIVATE ${CMAKE_SOURCE_DIR})
# Last on the command lines, so that no build type's -O level holds.
target_compile_options(tovrel PRIVATE -Os -flto)
target_link_options(tovrel PRIVATE -Os -flto)
set(com_script ${CMAKE_SOURCE_DIR}/dos_runtime/com.ld)
target_link_options(tovrel PRIVATE -Wl,-T,${com_script}
  -Wl,-Map,${CMAKE_BINARY_DIR}/TOVREL.MAP)
set_target_properties(tovrel PROPERTIES
  OUTPUT_NAME TOVREL SUFFIX .ELF
  LINK_DEPENDS "${com_script};${CMAKE_SOURCE_DIR}/cmake/com-limit.cmake")
add_custom_command(TARGET tovrel POST_BUILD
  COMMAND ${CMAKE_OBJCOPY} -O binary $<TARGET_FILE:tovrel>
          ${CMAKE_BINARY_DIR}/TOVREL.COM
  COMMAND ${CMAKE_COMMAND} -DCOM=${CMAKE_BINARY_DIR}/TOVREL.COM
          -P ${CMAKE_SOURCE_DIR}/cmake/com-size.cmake
  BYPRODUCTS ${CMAKE_BINARY_DIR}/TOVREL.COM)

# TOVREL.ZIP, the FreeDOS package (Debian's zip). Packed on every build,
# since its stamps come from the commit, not from the files.
add_custom_target(dos_package
  COMMAND ${CMAKE_SOURCE_DIR}/tools/dos-package ${CMAKE_BINARY_DIR}/TOVREL.ZIP
          ${CMAKE_BINARY_DIR}/TOVREL.COM ${CMAKE_SOURCE_DIR}
          ${PROJECT_VERSION}
  BYPRODUCTS ${CMAKE_BINARY_DIR}/TOVREL.ZIP
  DEPENDS tovrel
  COMMENT "Packing TOVREL.ZIP")
