# tilecut_decoder_library(<cpu> NAME <what> PACKAGE <package>
#                         ASSEMBLER <program> ARCHIVER <program> ADD <flag>
#                         SUFFIX <object suffix> MODULES <module>...)
#
# Writes the one-file form of the decoders, tilecut_unpack.s, from the
# modules in the order given (tilecutOneFile.cmake), into this build
# folder when configuring (a changed module or include file configures
# again); it is installed beside the sources (TILECUT_DECODER_<CPU> of
# the CMake package). Then assembles each module of decoders/<cpu>/
# (<module>.s, which may include tilecut_<cpu>.inc) and archives them as
# tilecut_<cpu>.lib, one module an entry, so that a program links only
# the entries it calls. The target tilecut_<cpu>_lib builds it with ALL;
# it is installed beside the sources (share/tilecut/<cpu>/,
# TILECUT_LIBRARY_<CPU> of the CMake package). Without the assembler or
# the archiver no library is built, unless TILECUT_REQUIRE_TARGETS asks
# for it: then configuring fails, naming the Debian package that has them.
include("${CMAKE_CURRENT_LIST_DIR}/tilecutOneFile.cmake")
function(tilecut_decoder_library cpu)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME;PACKAGE;ASSEMBLER;ARCHIVER;ADD;SUFFIX" "MODULES;LIBRARY_ONLY")

  # When configuring, so that the file is there for a project that takes
  # tilecut as a subdirectory and names it among its sources.
  set(sources "${PROJECT_SOURCE_DIR}/decoders/${cpu}")
  set(one_file "${CMAKE_CURRENT_BINARY_DIR}/tilecut_unpack.s")
  tilecut_one_file(${cpu} "${sources}" "${one_file}" ${arg_MODULES})
  # LIBRARY_ONLY modules are in the library and left out of the one-file
  # form, whose every entry a program carries whether it calls it or not.
  set(all_modules ${arg_MODULES} ${arg_LIBRARY_ONLY})
  set(parts "${sources}/tilecut_unpack.s.in")
  foreach(module IN LISTS all_modules)
    list(APPEND parts "${sources}/${module}.s")
  endforeach()
  if(EXISTS "${sources}/tilecut_${cpu}.inc")
    list(APPEND parts "${sources}/tilecut_${cpu}.inc")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${parts})
  if(TILECUT_INSTALL)
    install(FILES "${one_file}" DESTINATION "${TILECUT_INSTALL_DATADIR}/${cpu}")
  endif()

  find_program(TILECUT_ASSEMBLER_${cpu} ${arg_ASSEMBLER})
  find_program(TILECUT_ARCHIVER_${cpu} ${arg_ARCHIVER})
  if(NOT (TILECUT_ASSEMBLER_${cpu} AND TILECUT_ARCHIVER_${cpu}))
    if(TILECUT_REQUIRE_TARGETS)
      message(FATAL_ERROR "The ${arg_NAME} decoder library needs ${arg_ASSEMBLER} and ${arg_ARCHIVER}: "
        "apt-get install ${arg_PACKAGE}")
    endif()
    return()
  endif()

  set(objects "")
  foreach(module IN LISTS all_modules)
    set(object "${CMAKE_CURRENT_BINARY_DIR}/${module}${arg_SUFFIX}")
    # From the sources' folder, where SDCC's assemblers look for the
    # include file.
    add_custom_command(
      OUTPUT "${object}"
      COMMAND "${TILECUT_ASSEMBLER_${cpu}}" -o "${object}" "${module}.s"
      WORKING_DIRECTORY "${sources}"
      DEPENDS "${sources}/${module}.s" "${sources}/tilecut_${cpu}.inc"
      COMMENT "Assembling the ${arg_NAME} decoder module ${module}.s"
      VERBATIM)
    list(APPEND objects "${object}")
  endforeach()

  # Made afresh: the archivers add to an existing library, where a module
  # of an older build would stay.
  set(library "${CMAKE_CURRENT_BINARY_DIR}/tilecut_${cpu}.lib")
  add_custom_command(
    OUTPUT "${library}"
    COMMAND "${CMAKE_COMMAND}" -E rm -f "${library}"
    COMMAND "${TILECUT_ARCHIVER_${cpu}}" ${arg_ADD} "${library}" ${objects}
    DEPENDS ${objects}
    COMMENT "Archiving tilecut_${cpu}.lib"
    VERBATIM)
  add_custom_target(tilecut_${cpu}_lib ALL DEPENDS "${library}")

  if(TILECUT_INSTALL)
    install(FILES "${library}" DESTINATION "${TILECUT_INSTALL_DATADIR}/${cpu}")
  endif()
endfunction()
