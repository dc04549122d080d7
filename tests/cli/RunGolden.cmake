# Runs one golden case of the fitwell command and compares what it prints, line for line, with
# the case's expected file, and its exit status with the expected one.
#   COMMAND     the fitwell executable
#   ARGS        the arguments, ;-separated, relative to the case's folder
#   DIRECTORY   the case's folder, where the command runs so that messages name files as given
#   EXPECTED    the file of expected output: standard output for status 0 and for 1 (what fitwell
#               check ends with when it reports findings), standard error else
#   STATUS      the expected exit status
execute_process(
  COMMAND ${COMMAND} ${ARGS}
  WORKING_DIRECTORY ${DIRECTORY}
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE status
  TIMEOUT 60)
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(STATUS STREQUAL "0" OR STATUS STREQUAL "1")
  set(actual "${out}")
else()
  set(actual "${err}")
  if(NOT out STREQUAL "")
    message(FATAL_ERROR "a failed run printed to standard output:\n${out}")
  endif()
endif()
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  file(WRITE ${EXPECTED}.actual "${actual}")
  message(FATAL_ERROR "output differs from ${EXPECTED}; what was printed is in ${EXPECTED}.actual")
endif()
