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
  # Optimised a little, as the sanitizers are meant to be run: at -O0 the
  # comparison hooks of the coverage fire on every compare of every
  # standard-library helper, and take about a quarter of a world target's
  # time per input.
  add_compile_options(-fsanitize=fuzzer-no-link -O1)
endif()

# zel_fuzz_target(<name> <source> DEPS <libraries> [FLAGS <flags>]
#                  [REACHES <functions>]):
# the seed corpus is the folder <name> that make-fuzz-seeds writes; FLAGS
# are more of the fuzzer's own options for the target's run. With
# REACHES, the test fuzz.<name>.reach runs the target over its seeds and
# checks that they reach each function (cmake/FuzzReach.cmake).
function(zel_fuzz_target name source)
  if(NOT ZEL_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS;FLAGS;REACHES" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(corpus ${PROJECT_BINARY_DIR}/fuzz-corpus/${name})
  # The scheduler keeps every feature "rare" until one has been hit this
  # many times, and looks each feature of each run up in that list: with
  # the tens of thousands of features a world's load reaches, the default
  # (255) costs more than the input itself for a short run's first hundreds
  # of inputs.
  add_test(NAME fuzz.${name}
           COMMAND ${name} -max_total_time=${ZEL_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
                   -entropic_feature_frequency_threshold=4 -print_final_stats=1 ${ARG_FLAGS} ${corpus})
  # libFuzzer checks each input for leaks until a target keeps growing
  # memory across inputs; then it says so and stops checking: a fault of
  # the target, which must free what an input made.
  set_tests_properties(fuzz.${name} PROPERTIES FIXTURES_REQUIRED fuzz_seeds
                       ENVIRONMENT "${ZEL_TEST_ENVIRONMENT}"
                       FAIL_REGULAR_EXPRESSION "libFuzzer disabled leak detection")
  if(ARG_REACHES)
    add_test(NAME fuzz.${name}.reach
             COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}> -DCORPUS=${corpus}
                     -DWORK=${PROJECT_BINARY_DIR}/fuzz-reach/${name} "-DFUNCTIONS=${ARG_REACHES}"
                     -P ${PROJECT_SOURCE_DIR}/cmake/FuzzReach.cmake)
    set_tests_properties(fuzz.${name}.reach PROPERTIES FIXTURES_REQUIRED fuzz_seeds
                         ENVIRONMENT "${ZEL_TEST_ENVIRONMENT}")
  endif()
endfunction()
