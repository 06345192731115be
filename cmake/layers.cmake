# Every folder of the source is a layer, and each layer's library gets an
# include root of its own: a directory of symbolic links that names only
# that folder. A library sees "folder/file.h" for its own folder and for
# the layers it links (their roots come with them), never for a layer
# above it, so an include that runs back up does not build.
#
# tovrel_include_root(TARGET ENTRY...): ENTRY is a folder or a file at the
# top of the source tree.
function(tovrel_include_root target)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${root})
  foreach(entry ${ARGN})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${entry} ${root}/${entry} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
