# Runs a fuzz target over its seeds (the files "seed-*" of its corpus,
# copied to a folder of their own), once for each function named, and fails
# unless some seed reaches the function: the seeds get as far as the reader
# they are meant for. A function is named as the symboliser prints it, with
# its parameters: "CClass::Function(int, CExoText const&)".
#
#   cmake -DPROGRAM=<target> -DCORPUS=<corpus> -DWORK=<folder> "-DFUNCTIONS=<function>;..." -P FuzzReach.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(GLOB seeds ${CORPUS}/seed-*)
if(NOT seeds)
  message(FATAL_ERROR "no seeds in ${CORPUS}")
endif()
file(COPY ${seeds} DESTINATION ${WORK})
foreach(function ${FUNCTIONS})
  execute_process(COMMAND ${PROGRAM} -runs=0 -focus_function=${function} ${WORK}
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} failed over its seeds (${status}):\n${errors}")
  endif()
  if(NOT errors MATCHES "INFO: ([0-9]+)/[0-9]+ inputs touch the focus function" OR CMAKE_MATCH_1 EQUAL 0)
    message(FATAL_ERROR "the seeds of ${PROGRAM} do not reach ${function}:\n${errors}")
  endif()
endforeach()
