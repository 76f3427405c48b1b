/*
 * The C decoders of tilecut_unpack.h as a library: tilecut::unpack of the
 * CMake package, installed as libtilecut_unpack.a, for programs that link
 * the functions rather than define TILECUT_UNPACK_IMPLEMENTATION in a file
 * of their own.
 */
#define TILECUT_UNPACK_IMPLEMENTATION
#include "tilecut_unpack.h"
