# What may include what: for each layer, one header it may include (its
# own or a lower layer's), which must build, and the headers of the layers
# above it, which must not be found. Each case builds one probe target.
#   FROM HEADER builds|fails
set(layer_cases
  "command_tail command_tail/command_tail.h builds"
  "command_tail dos_rules/dos_services.h fails"
  "dos_rules dos_rules/room.h builds"
  "dos_rules command_tail/command_tail.h builds"
  "dos_rules hosts/dos_view.h fails"
  "dos_rules driver/driver.h fails"
  "dos_rules command/copy_file.h fails"
  "dos_rules test_support/scratch_dir.h fails"
  "hosts hosts/dos_view.h builds"
  "hosts dos_rules/dos_services.h builds"
  "hosts driver/run.h fails"
  "hosts command/copy_file.h fails"
  "driver driver/run.h builds"
  "driver dos_rules/stamp_key.h builds"
  "driver hosts/dos_view.h fails"
  "driver hosts/case_spellings.h fails"
  "driver command/copy_file.h fails"
  "command command/copy_file.h builds"
  "command driver/driver.h fails"
  "test_support test_support/fake_dos_services.h builds"
  "test_support driver/driver.h fails"
  "test_support hosts/dos_view.h fails")

# Adds the test of one case, in the build at `dir`, whose probe targets
# tovrel_layer_probe made. The probes share the build's ninja files, so
# they run one at a time.
function(add_layer_test dir from header expect)
  string(MAKE_C_IDENTIFIER "layer_probe_${from}_${header}" probe)
  add_test(NAME layering.${from}.${header}
    COMMAND ${CMAKE_COMMAND} --build ${dir} --target ${probe})
  set_tests_properties(layering.${from}.${header} PROPERTIES
    RESOURCE_LOCK layer_probes_${dir})
  if(expect STREQUAL "fails")
    # Not found, as GCC and clang say it: not some other failure.
    string(REPLACE "." "\\." pattern ${header})
    set_tests_properties(layering.${from}.${header} PROPERTIES
      PASS_REGULAR_EXPRESSION
        "${pattern}: No such file or directory|'${pattern}' file not found")
  endif()
endfunction()

foreach(case ${layer_cases})
  separate_arguments(case)
  list(GET case 0 from)
  list(GET case 1 header)
  list(GET case 2 expect)
  tovrel_layer_probe(${from} ${header})
  add_layer_test(${CMAKE_BINARY_DIR} ${from} ${header} ${expect})
endforeach()

# TOVREL.COM's runtime stands on the command tail alone; its probes are
# in the DOS build.
if(TOVREL_DOS_COM)
  get_filename_component(dos_build ${TOVREL_DOS_COM} DIRECTORY)
  foreach(case ${dos_layer_cases})
    separate_arguments(case)
    list(GET case 0 from)
    list(GET case 1 header)
    list(GET case 2 expect)
    add_layer_test(${dos_build} ${from} ${header} ${expect})
  endforeach()
endif()

# A relative include ("../driver/run.h") or one from "/" finds its file
# whatever the include roots say: none is allowed.
add_test(NAME layering.relative_includes
  COMMAND ${CMAKE_SOURCE_DIR}/end_to_end/relative_includes_test.sh
          ${CMAKE_SOURCE_DIR})
# The include roots where no link can be made hold the layers too.
add_test(NAME layering.forwarding_roots
  COMMAND ${CMAKE_SOURCE_DIR}/end_to_end/forwarding_roots_test.sh
          ${CMAKE_SOURCE_DIR})
