# tilecut_add_map(<target> MAP <file> NAME <name> RECT <x,y,w,h> [PACKED])
#
# Cuts the rectangle x,y,w,h out of the map <file> at build time and adds
# the array <name>.c to <target>'s sources; the folder of <name>.h is put
# on <target>'s include path. PACKED writes the run-length packed listing
# (tilecut -c). A relative <file> is taken from the current source folder.
# Editing the map, or a new tilecut, writes the files again.
#
# <name> is the array's C name and the stem of both files, so it must be a
# C identifier without a folder part. Each target's files go to a folder
# of their own, <current binary dir>/tilecut/<target>/, so two targets can
# cut maps under the same name.
#
# Needs the target tilecut::tilecut: from find_package(tilecut), or from
# add_subdirectory of tilecut's source folder.
include_guard(GLOBAL)
# The function keeps the policies of this file, whatever the caller's.
cmake_policy(PUSH)
cmake_policy(VERSION 3.16)

function(tilecut_add_map target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "PACKED" "MAP;NAME;RECT" "")
  set(where "tilecut_add_map(${target})")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${where}: unexpected arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  foreach(key IN ITEMS MAP NAME RECT)
    if("${arg_${key}}" STREQUAL "")
      message(FATAL_ERROR "${where}: ${key} is missing; "
        "usage: tilecut_add_map(<target> MAP <file> NAME <name> RECT <x,y,w,h> [PACKED])")
    endif()
  endforeach()

  if(NOT TARGET "${target}")
    message(FATAL_ERROR "${where}: there is no target ${target}")
  endif()
  get_target_property(aliased "${target}" ALIASED_TARGET)
  if(aliased)
    set(target "${aliased}")
  endif()
  get_target_property(imported "${target}" IMPORTED)
  if(imported)
    message(FATAL_ERROR "${where}: ${target} is an imported target; give a target this project builds")
  endif()
  # A custom command's outputs are built only for targets of the folder
  # that holds the command.
  get_target_property(target_dir "${target}" SOURCE_DIR)
  if(NOT target_dir STREQUAL CMAKE_CURRENT_SOURCE_DIR)
    message(FATAL_ERROR "${where}: call it in the CMakeLists.txt that made ${target} (${target_dir})")
  endif()
  get_property(languages GLOBAL PROPERTY ENABLED_LANGUAGES)
  if(NOT "C" IN_LIST languages)
    message(FATAL_ERROR "${where}: the array is C source; enable C in project() or with enable_language(C)")
  endif()
  if(NOT TARGET tilecut::tilecut)
    message(FATAL_ERROR "${where}: tilecut::tilecut is not defined here; "
      "call find_package(tilecut) or add_subdirectory(<tilecut source folder>) in this folder or above")
  endif()

  set(name "${arg_NAME}")
  if(name MATCHES "[/\\\\]")
    message(FATAL_ERROR "${where}: NAME ${name} has a folder part; give a bare C identifier: "
      "it names the array, and the files go to the target's own folder in the build tree")
  endif()
  set(c_keywords auto break case char const continue default do double else enum
    extern float for goto if inline int long register restrict return short signed
    sizeof static struct switch typedef union unsigned void volatile while)
  if(NOT name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$" OR name IN_LIST c_keywords)
    message(FATAL_ERROR "${where}: NAME ${name} is not a C identifier; "
      "it names the array and the macros ${name}_W and ${name}_H")
  endif()
  # tilecut reads each field as atoi does, so a slip such as 0,0,32.24
  # would still cut something; here the rectangle must be four numbers.
  if(NOT arg_RECT MATCHES "^-?[0-9]+,-?[0-9]+,-?[0-9]+,-?[0-9]+$")
    message(FATAL_ERROR "${where}: RECT ${arg_RECT} is not four whole numbers x,y,w,h")
  endif()

  # tilecut writes <name>.c and <name>.h in its working folder; the map is
  # passed as an absolute path so that it does not depend on that folder.
  get_filename_component(map "${arg_MAP}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set(out "${CMAKE_CURRENT_BINARY_DIR}/tilecut/${target}")
  file(MAKE_DIRECTORY "${out}")
  set(switch "")
  set(listing "plain")
  if(arg_PACKED)
    set(switch "-c")
    set(listing "packed")
  endif()
  add_custom_command(
    OUTPUT "${out}/${name}.c" "${out}/${name}.h"
    COMMAND tilecut::tilecut ${switch} "${map}" "${name}" "${arg_RECT}"
    WORKING_DIRECTORY "${out}"
    DEPENDS "${map}" tilecut::tilecut
    COMMENT "tilecut: ${listing} ${name} from ${arg_MAP} ${arg_RECT}"
    VERBATIM)
  target_sources("${target}" PRIVATE "${out}/${name}.c" "${out}/${name}.h")
  target_include_directories("${target}" PRIVATE "${out}")
endfunction()

cmake_policy(POP)
