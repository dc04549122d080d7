# Runs one golden case of fitwell edit on a copy of a form file and compares, for status 0, the
# line it prints followed by the edited file and, for a refused edit, standard error with the
# case's expected file; a refused edit must print nothing and leave the copy as it was.
#   COMMAND     the fitwell executable
#   VERB        the command to run on the copy; edit unless given
#   FORM        the form file to copy and edit
#   WORK        a folder of the case's own for the copy
#   ARGS        the arguments after the form file, ;-separated
#   EXPECTED    the expected file
#   STATUS      the expected exit status
if(NOT DEFINED VERB)
  set(VERB edit)
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
get_filename_component(name ${FORM} NAME)
file(COPY ${FORM} DESTINATION ${WORK})
execute_process(
  COMMAND ${COMMAND} ${VERB} ${name} ${ARGS}
  WORKING_DIRECTORY ${WORK}
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE status
  TIMEOUT 60)
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}\nstdout:\n${out}\nstderr:\n${err}")
endif()
file(READ ${WORK}/${name} edited)
if(STATUS STREQUAL "0")
  set(actual "${out}${edited}")
else()
  if(NOT out STREQUAL "")
    message(FATAL_ERROR "a refused edit printed to standard output:\n${out}")
  endif()
  set(actual "${err}")
  file(READ ${FORM} original)
  if(NOT edited STREQUAL original)
    message(FATAL_ERROR "a refused edit changed ${name}")
  endif()
endif()
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  file(WRITE ${EXPECTED}.actual "${actual}")
  message(FATAL_ERROR "output differs from ${EXPECTED}; what was printed is in ${EXPECTED}.actual")
endif()
