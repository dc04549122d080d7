# fitwell-win32 simulate refuses a scenario whose first step is the About box's: it fails, says
# which step cannot be played and why, and prints no line for it.
#   -DWIN32_COMMAND=fitwell-win32.exe  -DEMULATOR=a|list  -DSCENARIO=scenario.json
string(REPLACE "|" ";" emulator "${EMULATOR}")
execute_process(COMMAND ${emulator} "${WIN32_COMMAND}" simulate "${SCENARIO}"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
string(FIND "${err}"
       "fitwell-win32: step 1 (about.close) cannot be played on real windows: the Controls page"
       said)
if(status EQUAL 0 OR NOT out STREQUAL "" OR said EQUAL -1)
  message(FATAL_ERROR "expected a refusal of step 1; got status ${status}, output '${out}', "
                      "errors '${err}'")
endif()
