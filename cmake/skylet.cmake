# Helpers shared by every room's CMakeLists.txt.

# Adds each child folder of DIR that carries a CMakeLists.txt (for "." only the system's rooms).
function(skylet_add_rooms dir)
  set(skip bench fuzz tests sim platform build cmake scripts docs res .ci .git)
  file(GLOB children RELATIVE ${CMAKE_SOURCE_DIR}/${dir} ${CMAKE_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    set(path ${CMAKE_SOURCE_DIR}/${dir}/${child})
    if(IS_DIRECTORY ${path} AND EXISTS ${path}/CMakeLists.txt)
      if(dir STREQUAL "." AND child IN_LIST skip)
        continue()
      endif()
      add_subdirectory(${path})
    endif()
  endforeach()
endfunction()

# skylet_library(<target> [DEPS <targets>...] [SOURCES <extra files>...])
# A static library of every .cpp in the calling folder, with the repository root as its
# include root (#include "platform/kernel/Kernel.h").
function(skylet_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} STATIC ${srcs} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} Threads::Threads)
endfunction()

# skylet_tests(<room> [LOCK <resource>] [DEPS <targets>...])
# One test program test_<room> of every .cpp in the calling folder, run by CTest.
function(skylet_tests room)
  # LOCK names a resource the room's tests must not share with each other or with other rooms
  # holding the same lock (e.g. an X server started per suite).
  cmake_parse_arguments(ARG "" "LOCK" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    message(STATUS "tests/${room}: no test sources yet")
    return()
  endif()
  add_executable(test_${room} ${srcs})
  target_include_directories(test_${room} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(test_${room} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  set(properties ENVIRONMENT "SKYLET_TEST=1")
  if(ARG_LOCK)
    list(APPEND properties RESOURCE_LOCK ${ARG_LOCK})
  endif()
  gtest_discover_tests(test_${room} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# skylet_embed(<out.cpp> <namespace> <symbol> <files>...)
# Generates out.cpp holding the files' bytes (see embed.cmake); add it to a target's sources.
function(skylet_embed out ns symbol)
  # A list cannot cross the command line as it is (";" splits arguments): join with "|".
  string(REPLACE ";" "|" files "${ARGN}")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DNAMESPACE=${ns} -DSYMBOL=${symbol}
            "-DFILES=${files}" -P ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
    DEPENDS ${ARGN} ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
    COMMENT "Embedding ${symbol}"
    VERBATIM)
endfunction()

# Adds each subfolder of the calling folder that carries a CMakeLists.txt (a room's parts that
# build as libraries of their own, e.g. controller/decoder).
function(skylet_add_subrooms)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND
       EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Adds the calling room's *.cpp to the program's library (skylet_system) and links the given
# sub-libraries into it.
function(skylet_system_sources)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  target_sources(skylet_system PRIVATE ${srcs})
  if(ARG_DEPS)
    target_link_libraries(skylet_system PUBLIC ${ARG_DEPS})
  endif()
endfunction()
