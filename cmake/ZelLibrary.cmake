# One static library per source folder. Every .cpp of the folder (not of its
# subfolders, which are layers of their own) belongs to it; includes are
# written from src/, as in "exobase/CExoText.h". A RECURSIVE library also
# takes its subfolders: the server's subsystems call each other in both
# directions, so they are one library with a folder each. EXCLUDE names
# subfolders that are layers of their own below it.
function(zel_library name folder)
  cmake_parse_arguments(ARG "RECURSIVE" "" "DEPS;EXCLUDE" ${ARGN})
  if(ARG_RECURSIVE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    foreach(excluded ${ARG_EXCLUDE})
      list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/${excluded}/")
    endforeach()
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    # A layer that has no code yet still holds its place in the order.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One test program per source folder, from every .cpp of tests/<folder>
# (and of its subfolders for a RECURSIVE library's tests).
# Tests run headless: SDL's offscreen video driver, no audio device, and a
# private home so that preferences and documents never touch the user's.
function(zel_test name folder)
  cmake_parse_arguments(ARG "RECURSIVE" "SHARDS" "DEPS;EXCLUDE;EXTRA;ALONE" ${ARGN})
  if(ARG_RECURSIVE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    foreach(excluded ${ARG_EXCLUDE})
      list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/${excluded}/")
    endforeach()
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  endif()
  if(NOT sources)
    return()
  endif()
  # EXTRA: shared helpers of another test folder (a GL test context).
  foreach(extra ${ARG_EXTRA})
    list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/${extra})
  endforeach()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} zel_testsupport GTest::gtest GTest::gmock)
  # Tests that read files of the source tree find it here (__FILE__ may be
  # relative when the compiler cache rewrites paths).
  target_compile_definitions(${name} PRIVATE ZEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # One ctest entry per program: a sanitized process start costs more than
  # most tests, so each program runs its tests in one process. The tests run
  # in a new order each time, so that none comes to rely on another; the
  # program prints the seed that repeats a failing order. SHARDS splits a
  # long program into that many entries, each running its share of the
  # tests, so that no entry nears the time limit and they run side by side.
  # ALONE names test suites too long to share a shard: each runs as its own
  # entry, <name>.<suite>, with a time limit of its own, and no shard runs
  # it.
  if(ARG_SHARDS)
    set(filter "")
    foreach(suite ${ARG_ALONE})
      string(APPEND filter ":${suite}.*")
      add_test(NAME ${name}.${suite} COMMAND ${name} --gtest_brief=1 --gtest_filter=${suite}.*)
      set_tests_properties(${name}.${suite} PROPERTIES ENVIRONMENT "${ZEL_TEST_ENVIRONMENT}" TIMEOUT 600)
    endforeach()
    set(shardArguments --gtest_brief=1 --gtest_shuffle)
    if(filter)
      string(SUBSTRING "${filter}" 1 -1 filter)
      list(APPEND shardArguments --gtest_filter=-${filter})
    endif()
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(shard RANGE ${last})
      add_test(NAME ${name}.${shard} COMMAND ${name} ${shardArguments})
      set_tests_properties(${name}.${shard} PROPERTIES ENVIRONMENT
        "${ZEL_TEST_ENVIRONMENT};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1 --gtest_shuffle)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ZEL_TEST_ENVIRONMENT}")
  endif()
endfunction()
