#!/bin/sh
# Converts two rectangles of the sample map, plain and packed, and builds
# the consumer program with them for one target:
#   run.sh TILECUT SOURCE_DIR 6502|z80|strict
# 6502: cc65 for the sim6502 target, run in sim65.
# z80:  SDCC for the Z80, compiled and linked.
# strict: gcc and clang as C89, C99, C11 and C++17, warnings as errors, run.
set -eu
tilecut=$1
src=$2
target=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

map="$src/sample/title.map"
"$tilecut" -c "$map" whole 0,0,32,21
"$tilecut" "$map" wholep 0,0,32,21
# Rows 70 wide starting two cells before a row's end: they run on across
# map rows and overlap.
"$tilecut" -c "$map" wide -2,3,70,5
"$tilecut" "$map" widep -2,3,70,5
# A copy of the program, since cl65 puts objects beside their sources.
cp "$src/tests/targets/consumer.c" .
files="consumer.c whole.c wholep.c wide.c widep.c"
inc="-I. -I$src/include"

case $target in
6502)
    # shellcheck disable=SC2086
    cl65 -t sim6502 -O $inc -o consumer.prg $files
    sim65 consumer.prg
    ;;
z80)
    rels=""
    for f in $files; do
        # shellcheck disable=SC2086
        sdcc -mz80 --std-c89 $inc -c "$f" -o "$(basename "$f" .c).rel"
        rels="$rels $(basename "$f" .c).rel"
    done
    # shellcheck disable=SC2086
    sdcc -mz80 -o consumer.ihx $rels
    test -s consumer.ihx
    ;;
strict)
    strict="-pedantic -Wall -Wextra -Werror"
    for cc in gcc clang; do
        command -v $cc >/dev/null || { echo "run.sh: $cc not found" >&2; exit 1; }
        for std in c89 c99 c11; do
            # shellcheck disable=SC2086
            $cc -std=$std $strict $inc -o consumer $files
            ./consumer || { echo "run.sh: $cc -std=$std: consumer failed" >&2; exit 1; }
        done
    done
    # As C++, a const array has internal linkage unless a declaration of
    # it as extern comes first, so each source is compiled after its header.
    for cxx in g++ clang++; do
        objs=""
        for f in $files; do
            stem=$(basename "$f" .c)
            pre=""
            [ -f "$stem.h" ] && pre="-include $stem.h"
            # shellcheck disable=SC2086
            $cxx -x c++ -std=c++17 $strict $inc $pre -c "$f" -o "$stem.o"
            objs="$objs $stem.o"
        done
        # shellcheck disable=SC2086
        $cxx -o consumer $objs
        ./consumer || { echo "run.sh: $cxx -std=c++17: consumer failed" >&2; exit 1; }
    done
    ;;
*)
    echo "run.sh: unknown target $target" >&2
    exit 2
    ;;
esac
