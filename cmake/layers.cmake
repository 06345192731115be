# Every folder of the source is a layer, and each layer's library gets an
# include root of its own: a directory of symbolic links that names only
# that folder. A library sees "folder/file.h" for its own folder and for
# the layers it links (their roots come with them), never for a layer
# above it, so an include that runs back up does not build.
#
# Where no link can be made (Windows without the privilege to make one, a
# file system without links), or with TOVREL_INCLUDE_LINKS off, the root
# holds a header of the same name for each header of the folder instead,
# which includes the one in the source tree: a copy would go stale.
option(TOVREL_INCLUDE_LINKS "Include roots of symbolic links where they can be made" ON)

# Headers in `root` that stand for those of `entry`, a folder or a file.
function(tovrel_forwarding_headers root entry)
  set(source ${CMAKE_SOURCE_DIR}/${entry})
  if(IS_DIRECTORY ${source})
    file(REMOVE ${root}/${entry})  # a link that a configure before made
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
      ${source}/*.h)
  else()
    set(headers ${entry})
  endif()
  foreach(header ${headers})
    file(CONFIGURE OUTPUT ${root}/${header}
      CONTENT "#include \"${CMAKE_SOURCE_DIR}/${header}\"\n")
  endforeach()
endfunction()

# tovrel_include_root(TARGET ENTRY...): ENTRY is a folder or a file at the
# top of the source tree.
function(tovrel_include_root target)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${root})
  foreach(entry ${ARGN})
    set(linked 1)
    if(TOVREL_INCLUDE_LINKS)
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${entry} ${root}/${entry}
        RESULT linked SYMBOLIC)
    endif()
    if(NOT linked EQUAL 0)
      tovrel_forwarding_headers(${root} ${entry})
    endif()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# tovrel_layer_probe(FROM HEADER): a target outside `all` whose one source
# includes HEADER with the include roots that FROM's files have. The
# layering tests build it: an include that may not run that way must fail.
function(tovrel_layer_probe from header)
  string(MAKE_C_IDENTIFIER "layer_probe_${from}_${header}" name)
  set(source ${CMAKE_BINARY_DIR}/layer_probes/${name}.cc)
  file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
  add_library(${name} OBJECT EXCLUDE_FROM_ALL ${source})
  target_link_libraries(${name} PRIVATE ${from})
endfunction()

# The cases that only the DOS build can probe (end_to_end/layering.cmake has
# the others): FROM HEADER builds|fails.
set(dos_layer_cases
  "dos_runtime command_tail/command_tail.h builds"
  "dos_runtime dos_rules/dos_name.h fails"
  "dos_runtime hosts/dos_view.h fails"
  "dos_runtime driver/driver.h fails"
  "hosts dos_runtime/find.h builds"
  "driver dos_runtime/find.h fails")
