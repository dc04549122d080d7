# A command whose standard output cannot take its report (here /dev/full, a full disk) ends with
# the status of bad input and says so, never with success.
#   -DCOMMAND=a|list|of|arguments
string(REPLACE "|" ";" command "${COMMAND}")
execute_process(COMMAND ${command} OUTPUT_FILE /dev/full ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 2)
  message(FATAL_ERROR "status ${status}, expected 2; standard error:\n${err}")
endif()
if(NOT err MATCHES "cannot write to standard output")
  message(FATAL_ERROR "no word of the refused output:\n${err}")
endif()
