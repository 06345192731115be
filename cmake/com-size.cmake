# cmake -DCOM=TOVREL.COM -P cmake/com-size.cmake: reports the image's size,
# and fails, taking the image away, when it passes the room that TOVREL.COM
# may take (com-limit.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/com-limit.cmake)
file(SIZE ${COM} size)
if(size GREATER TOVREL_COM_LIMIT)
  file(REMOVE ${COM})
  message(FATAL_ERROR
    "TOVREL.COM: ${size} bytes, more than its limit of ${TOVREL_COM_LIMIT}")
endif()
message(STATUS "TOVREL.COM: ${size} bytes of ${TOVREL_COM_LIMIT}")
