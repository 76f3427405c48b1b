# Renders the manual page as plain text for systems without man:
#   cmake -DGROFF=groff -DPAGE=tilecut.1 -DOUT=tilecut.txt [-DCRLF=ON] -P render_manual.cmake
# The text has no overstrikes or escape sequences, only ASCII, and with
# CRLF its lines end in CR LF.
foreach(var IN ITEMS GROFF PAGE OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "render_manual.cmake: -D${var}=... is missing")
  endif()
endforeach()
execute_process(
  COMMAND "${GROFF}" -t -man -Tascii -P-c -P-b -P-u "${PAGE}"
  OUTPUT_VARIABLE text
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR text STREQUAL "")
  message(FATAL_ERROR "render_manual.cmake: ${GROFF} could not render ${PAGE} (${status})")
endif()
if(CRLF)
  string(REPLACE "\n" "\r\n" text "${text}")
endif()
file(WRITE "${OUT}" "${text}")
