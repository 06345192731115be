# The services, the DOS runtime and the command processor lie below the
# driver: none of their files may include a driver header.
# cmake -DSOURCE_DIR=<top of the tree> -P tests/layering_test.cmake
set(offenders "")
foreach(dir dos_services dos_runtime command)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${dir}/*.cc" "${SOURCE_DIR}/${dir}/*.h")
  foreach(file ${files})
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]driver/")
    foreach(line ${lines})
      file(RELATIVE_PATH name "${SOURCE_DIR}" "${file}")
      string(APPEND offenders "\n  ${name}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(offenders)
  message(FATAL_ERROR "driver headers included from below the driver:${offenders}")
endif()
