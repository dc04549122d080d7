# fitwell-win32 run --print against fitwell preview: for each form, both print the same bytes.
#   -DFITWELL=host fitwell  -DWIN32_COMMAND=fitwell-win32.exe  -DEMULATOR=a|list  -DWORK=folder
#   -DCASES=form1.json@WxH,WxH|form2.json@...
# Each form is compared as a toolkit lays it out, on whole pixels ("wholePixels": true): a real
# window holds every length in pixels.
if(NOT EXISTS "${FITWELL}")
  message(FATAL_ERROR "the host's fitwell command is needed at ${FITWELL} (FITWELL_HOST_COMMAND): "
                      "build the release preset first")
endif()
string(REPLACE "|" ";" emulator "${EMULATOR}")
string(REPLACE "|" ";" cases "${CASES}")
file(MAKE_DIRECTORY "${WORK}")
set(failed "")
foreach(case IN LISTS cases)
  string(REPLACE "@" ";" parts "${case}")
  list(GET parts 0 form)
  list(GET parts 1 sizes)
  string(REPLACE "," ";" sizes "${sizes}")
  set(size_arguments "")
  foreach(size IN LISTS sizes)
    list(APPEND size_arguments --size ${size})
  endforeach()
  file(READ "${form}" text)
  string(JSON has_screen ERROR_VARIABLE no_screen GET "${text}" screen)
  if(no_screen)
    string(JSON text SET "${text}" screen "{}")
  endif()
  string(JSON text SET "${text}" screen wholePixels true)
  get_filename_component(name "${form}" NAME)
  set(copy "${WORK}/${name}")
  file(WRITE "${copy}" "${text}")
  execute_process(COMMAND "${FITWELL}" preview "${copy}" ${size_arguments}
                  OUTPUT_VARIABLE expected RESULT_VARIABLE expected_status)
  execute_process(COMMAND ${emulator} "${WIN32_COMMAND}" run "${copy}" --print ${size_arguments}
                  OUTPUT_VARIABLE printed RESULT_VARIABLE printed_status)
  if(NOT expected_status EQUAL 0 OR NOT printed_status EQUAL 0 OR NOT expected STREQUAL printed)
    file(WRITE "${WORK}/${name}.preview.txt" "${expected}")
    file(WRITE "${WORK}/${name}.win32.txt" "${printed}")
    list(APPEND failed "${name} (preview ${expected_status}, win32 ${printed_status}; see "
                       "${WORK}/${name}.preview.txt and .win32.txt)")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "fitwell-win32 printed otherwise than fitwell preview: ${failed}")
endif()
