# tilecut_one_file(<cpu> <sources> <out> <module>...)
#
# Writes the one-file form of the decoders of <sources> (decoders/<cpu>/)
# to <out>:
# the comment of tilecut_unpack.s.in, then tilecut_<cpu>.inc once, then
# each module in the order given, less its .module line and its .include
# of tilecut_<cpu>.inc. The file needs nothing beside it, so it assembles
# from any folder. It is rewritten only when its text changes, so that
# what is built from it is not built again for nothing.
#
# Run as a script, for what works outside a build (bench/):
#   cmake -D CPU=z80 -D OUT=<file> [-D MODULES=<m1;m2...>] -P cmake/tilecutOneFile.cmake
# it takes the modules from decoders/<cpu>/CMakeLists.txt, the MODULES
# list of its library (less those LIBRARY_ONLY names), unless MODULES
# names them.
function(tilecut_one_file cpu sources out)
  file(READ "${sources}/tilecut_unpack.s.in" text)
  set(inc "${sources}/tilecut_${cpu}.inc")
  if(EXISTS "${inc}")
    file(READ "${inc}" part)
    string(APPEND text "${part}")
  endif()
  foreach(module IN LISTS ARGN)
    file(READ "${sources}/${module}.s" part)
    # A newline before the first line too, so that each line is matched
    # from its start by "\n".
    string(PREPEND part "\n")
    string(REGEX REPLACE "\n[ \t]*\\.module[ \t][^\n]*" "" part "${part}")
    string(REGEX REPLACE "\n[ \t]*\\.include[ \t]+\"tilecut_${cpu}\\.inc\"[^\n]*" "" part "${part}")
    string(APPEND text "\n; ---- ${module}.s${part}")
  endforeach()
  set(old "")
  if(EXISTS "${out}")
    file(READ "${out}" old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE "${out}" "${text}")
  endif()
endfunction()

# The MODULES of the tilecut_decoder_library call in a CMakeLists.txt.
function(tilecut_listed_modules file var)
  file(READ "${file}" text)
  string(REGEX REPLACE "#[^\n]*" "" text "${text}")
  if(NOT text MATCHES "tilecut_decoder_library\\(([^)]*)\\)")
    message(FATAL_ERROR "${file}: no tilecut_decoder_library call")
  endif()
  set(modules "")
  set(in_list FALSE)
  string(REGEX MATCHALL "[^ \t\r\n]+" words "${CMAKE_MATCH_1}")
  foreach(word IN LISTS words)
    if(word MATCHES "^(NAME|PACKAGE|ASSEMBLER|ARCHIVER|ADD|SUFFIX|LIBRARY_ONLY)$")
      set(in_list FALSE)
    elseif(word STREQUAL "MODULES")
      set(in_list TRUE)
    elseif(in_list)
      list(APPEND modules "${word}")
    endif()
  endforeach()
  set(${var} "${modules}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT CPU OR NOT OUT)
    message(FATAL_ERROR "usage: cmake -D CPU=<6502|z80|sm83> -D OUT=<file> -P tilecutOneFile.cmake")
  endif()
  get_filename_component(top "${CMAKE_CURRENT_LIST_DIR}" DIRECTORY)
  if(DEFINED MODULES)
    set(modules ${MODULES})
  else()
    tilecut_listed_modules("${top}/decoders/${CPU}/CMakeLists.txt" modules)
  endif()
  get_filename_component(out "${OUT}" ABSOLUTE)
  tilecut_one_file(${CPU} "${top}/decoders/${CPU}" "${out}" ${modules})
endif()
