# libFuzzer targets. With ZEL_FUZZ (clang and the sanitizer build), every
# library is built with coverage instrumentation and each target under
# tests/fuzz/ becomes a program that ctest runs for a few seconds over a seed
# corpus written by make-fuzz-seeds.
option(ZEL_FUZZ "Build the libFuzzer targets (clang with ZEL_SANITIZE)" OFF)
set(ZEL_FUZZ_SECONDS 5 CACHE STRING "Seconds each fuzz target runs under ctest")

if(ZEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT ZEL_SANITIZE)
    message(FATAL_ERROR "ZEL_FUZZ needs clang and ZEL_SANITIZE=ON")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# zel_fuzz_target(<name> <source> DEPS <libraries>): the seed corpus is the
# folder <name> that make-fuzz-seeds writes.
function(zel_fuzz_target name source)
  if(NOT ZEL_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(corpus ${PROJECT_BINARY_DIR}/fuzz-corpus/${name})
  add_test(NAME fuzz.${name}
           COMMAND ${name} -max_total_time=${ZEL_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
                   -print_final_stats=1 ${corpus})
  set_tests_properties(fuzz.${name} PROPERTIES FIXTURES_REQUIRED fuzz_seeds
                       ENVIRONMENT "${ZEL_TEST_ENVIRONMENT}")
endfunction()
