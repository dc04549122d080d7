# fitwell-win32 run --screenshot writes a PNG of the form at the size asked: its signature and a
# header of the form's outer size in pixels.
#   -DWIN32_COMMAND=fitwell-win32.exe  -DEMULATOR=a|list  -DFORM=form.json  -DSIZE=WxH (twips)
#   -DPIXELS=width;height as 8 hex digits each  -DOUT=picture.png
string(REPLACE "|" ";" emulator "${EMULATOR}")
file(REMOVE "${OUT}")
execute_process(COMMAND ${emulator} "${WIN32_COMMAND}" run "${FORM}" --screenshot "${OUT}"
                        --size "${SIZE}" RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS "${OUT}")
  message(FATAL_ERROR "fitwell-win32 run --screenshot ended with ${status} and wrote no ${OUT}")
endif()
file(READ "${OUT}" head LIMIT 24 HEX)
list(GET PIXELS 0 width)
list(GET PIXELS 1 height)
set(expected "89504e470d0a1a0a0000000d49484452${width}${height}")
if(NOT head STREQUAL expected)
  message(FATAL_ERROR "${OUT} begins ${head}, not ${expected}")
endif()
