# TOVREL.COM: the driver, the DOS services and our own small runtime,
# linked by dos_runtime/com.ld into one flat image loaded at 100h (by way
# of TOVREL.ELF, whose image objcopy writes out).
# One program, its sources in the order that gives the image its layout;
# each layer still sees only its own headers and those below it, as in the
# host builds: an interface library per layer carries its include root,
# and each source is given its layer's.
function(dos_layer name)
  add_library(${name} INTERFACE)
  tovrel_include_root(${name} ${name})
  target_link_libraries(${name} INTERFACE ${ARGN})
endfunction()
dos_layer(command_tail)
dos_layer(dos_runtime command_tail)
dos_layer(dos_rules command_tail)
dos_layer(hosts dos_rules dos_runtime)
dos_layer(driver dos_rules)
foreach(case ${dos_layer_cases})
  separate_arguments(case)
  list(GET case 0 from)
  list(GET case 1 header)
  tovrel_layer_probe(${from} ${header})
endforeach()
function(dos_sources layer)
  set_source_files_properties(${ARGN} PROPERTIES INCLUDE_DIRECTORIES
    "$<TARGET_PROPERTY:${layer},INTERFACE_INCLUDE_DIRECTORIES>")
endfunction()
set(dos_runtime_sources
  dos_runtime/start.cc
  dos_runtime/critical_error.cc
  dos_runtime/devices.cc
  dos_runtime/environment.cc
  dos_runtime/exec.cc
  dos_runtime/find.cc
  dos_runtime/heap.cc
  dos_runtime/int21.cc
  dos_runtime/string_functions.cc
  dos_runtime/library_hooks.cc)
dos_sources(dos_runtime ${dos_runtime_sources})
dos_sources(command_tail command_tail/command_tail.cc)
dos_sources(dos_rules ${dos_rules_sources})
dos_sources(hosts hosts/host_search-dos.cc hosts/host_services-dos.cc)
dos_sources(driver ${driver_sources})
# The entry point stands on the driver and the host.
set_source_files_properties(main.cc PROPERTIES INCLUDE_DIRECTORIES
  "$<TARGET_PROPERTY:driver,INTERFACE_INCLUDE_DIRECTORIES>;$<TARGET_PROPERTY:hosts,INTERFACE_INCLUDE_DIRECTORIES>")

add_executable(tovrel
  ${dos_runtime_sources}
  command_tail/command_tail.cc
  dos_rules/command_line.cc
  dos_rules/copy_check.cc
  dos_rules/dos_device.cc
  dos_rules/dos_name.cc
  dos_rules/dos_path.cc
  hosts/host_search-dos.cc
  hosts/host_services-dos.cc
  dos_rules/refusal.cc
  dos_rules/stamp_key.cc
  ${driver_sources}
  main.cc
  version.cc)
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
