# Install rules, the CMake package and the CPack packages. Included from
# the top-level CMakeLists.txt once the targets exist.
#
# Installed layout, under the prefix:
#   bin/tilecut                                   the tool (tilecut.exe on Windows)
#   include/tilecut_unpack.h                      the C decoder
#   lib/libtilecut_unpack.a                       its functions (tilecut::unpack)
#   share/tilecut/<cpu>/...                       the hand-written decoders
#   share/tilecut/examples/<machine>/...          a program for each machine
#   share/tilecut/sample/                         the sample map and its drawings
#   share/tilecut/shots/                          what takes and compares an emulator's picture
#   share/man/man1/tilecut.1                      the manual (not on Windows)
#   share/doc/tilecut/copyright or LICENSE.txt    the license (Windows: .txt)
#   share/doc/tilecut/tilecut.txt                 the manual as text (Windows)
#   share/doc/tilecut/NEWS.md                     the changes of each version
#   share/doc/tilecut/*.md                        the notes and guides in doc/, which the manual names
#   share/doc/tilecut/example-*.png               the examples' pictures, which the guides show
#   lib/cmake/tilecut/                            the CMake package
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

option(TILECUT_INSTALL "Add tilecut's install rules (off by default inside another project)" ${TILECUT_TOP_LEVEL})
set(TILECUT_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/tilecut")
set(TILECUT_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/tilecut")

# The manual as plain text, for Windows, where there is no man. It is
# rendered here, on the build machine, so that the package needs no groff.
if(WIN32 AND TILECUT_INSTALL)
  find_program(TILECUT_GROFF groff)
  if(TILECUT_GROFF)
    set(manual_text "${PROJECT_BINARY_DIR}/tilecut.txt")
    add_custom_command(
      OUTPUT "${manual_text}"
      COMMAND "${CMAKE_COMMAND}" "-DGROFF=${TILECUT_GROFF}" "-DPAGE=${PROJECT_SOURCE_DIR}/doc/tilecut.1"
              "-DOUT=${manual_text}" -DCRLF=ON -P "${PROJECT_SOURCE_DIR}/cmake/render_manual.cmake"
      DEPENDS "${PROJECT_SOURCE_DIR}/doc/tilecut.1" "${PROJECT_SOURCE_DIR}/cmake/render_manual.cmake"
      COMMENT "Rendering the manual as text"
      VERBATIM)
    add_custom_target(tilecut_manual_text ALL DEPENDS "${manual_text}")
  else()
    message(WARNING "groff was not found (apt-get install groff-base): "
      "the Windows package will have no text manual")
  endif()
endif()

if(TILECUT_INSTALL)
  install(TARGETS tilecut tilecut_unpack tilecut_unpack_header EXPORT tilecutTargets
    RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
    ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}")
  install(FILES include/tilecut_unpack.h DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")

  # The decoders' sources, include files, examples and notes in decoders/
  # (not what assembling them leaves there). The glob is checked again at
  # each build, so a file added later is picked up without a new configure.
  set(decoders "${PROJECT_SOURCE_DIR}/decoders")
  file(GLOB_RECURSE decoder_files CONFIGURE_DEPENDS RELATIVE "${decoders}"
    "${decoders}/*.s" "${decoders}/*.inc" "${decoders}/*.h" "${decoders}/*.c" "${decoders}/*.md")
  foreach(decoder IN LISTS decoder_files)
    get_filename_component(folder "${decoder}" DIRECTORY)
    install(FILES "${decoders}/${decoder}" DESTINATION "${TILECUT_INSTALL_DATADIR}/${folder}")
  endforeach()

  # A complete program for each machine, built by its Makefile from a copy
  # (not the script that made their tiles).
  install(DIRECTORY examples/ DESTINATION "${TILECUT_INSTALL_DATADIR}/examples"
    PATTERN assets.py EXCLUDE)
  # The sample map, and the drawings draw.py makes it from, to start a map of
  # one's own; the scripts that take an emulator's picture of an example
  # headless, and png.py, which compares it with the installed ones.
  install(DIRECTORY sample/ DESTINATION "${TILECUT_INSTALL_DATADIR}/sample")
  install(FILES shots/shot.lua shots/shot.tcl shots/gb_shot.c tests/examples/png.py
    DESTINATION "${TILECUT_INSTALL_DATADIR}/shots")

  if(WIN32)
    install(FILES LICENSE DESTINATION "${CMAKE_INSTALL_DOCDIR}" RENAME LICENSE.txt)
    if(TILECUT_GROFF)
      install(FILES "${manual_text}" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
    endif()
  else()
    install(FILES doc/tilecut.1 DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
    install(FILES LICENSE DESTINATION "${CMAKE_INSTALL_DOCDIR}" RENAME copyright)
  endif()
  install(FILES NEWS.md DESTINATION "${CMAKE_INSTALL_DOCDIR}")
  file(GLOB doc_notes CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/doc/*.md" "${PROJECT_SOURCE_DIR}/doc/example-*.png")
  install(FILES ${doc_notes} DESTINATION "${CMAKE_INSTALL_DOCDIR}")

  install(EXPORT tilecutTargets NAMESPACE tilecut:: DESTINATION "${TILECUT_INSTALL_CMAKEDIR}")
  configure_package_config_file(cmake/tilecutConfig.cmake.in
    "${PROJECT_BINARY_DIR}/tilecutConfig.cmake"
    INSTALL_DESTINATION "${TILECUT_INSTALL_CMAKEDIR}"
    PATH_VARS TILECUT_INSTALL_DATADIR)
  # tilecut::unpack is a library built for this machine's pointer size, so
  # the version file checks it.
  write_basic_package_version_file("${PROJECT_BINARY_DIR}/tilecutConfigVersion.cmake"
    COMPATIBILITY SameMajorVersion)
  install(FILES
    "${PROJECT_BINARY_DIR}/tilecutConfig.cmake"
    "${PROJECT_BINARY_DIR}/tilecutConfigVersion.cmake"
    cmake/tilecutAddMap.cmake
    DESTINATION "${TILECUT_INSTALL_CMAKEDIR}")
endif()

# Packages: cpack in the build folder, or cmake --build <dir> --target package.
if(TILECUT_TOP_LEVEL AND TILECUT_INSTALL)
  set(TILECUT_PACKAGE_MAINTAINER "The tilecut developers <tilecut@example.org>"
    CACHE STRING "Maintainer named in the .deb")
  set(CPACK_PACKAGE_NAME tilecut)
  set(CPACK_PACKAGE_VENDOR "the tilecut developers")
  set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
  set(CPACK_PACKAGE_CONTACT "${TILECUT_PACKAGE_MAINTAINER}")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cut a rectangle out of a tile map and write it as C source")
  set(CPACK_PACKAGE_DESCRIPTION
"tilecut cuts a rectangle out of a raw tile map (one byte per tile, 32
tiles to a row) and writes it as a C array with a header giving its
width and height, either as it is or run-length packed. The output is
plain C89 for cc65, SDCC and host compilers. The package also holds
tilecut_unpack.h, a C decoder for the packed arrays, hand-written
decoders for the 6502 and the Z80, and a CMake package with a function
that cuts maps at build time.")
  set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
  set(CPACK_VERBATIM_VARIABLES ON)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/deb_manual.cmake")
  if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(package_system windows)
  else()
    set(CPACK_GENERATOR TGZ DEB)
    string(TOLOWER "${CMAKE_SYSTEM_NAME}" package_system)
  endif()
  string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" package_cpu)
  set(CPACK_PACKAGE_FILE_NAME "tilecut-${PROJECT_VERSION}-${package_system}-${package_cpu}")

  # tilecut_<version>_<architecture>.deb, installed under /usr.
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TILECUT_PACKAGE_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION devel)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  find_program(TILECUT_DPKG_SHLIBDEPS dpkg-shlibdeps)
  find_program(TILECUT_FILE file)
  if(TILECUT_DPKG_SHLIBDEPS AND TILECUT_FILE)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  else()
    # The binary links only the C library (the C++ runtime is static).
    set(CPACK_DEBIAN_PACKAGE_DEPENDS libc6)
  endif()
  include(CPack)
endif()
