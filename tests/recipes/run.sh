#!/bin/sh
# Runs the README's build recipes against an installed tilecut:
#   run.sh SOURCE_DIR BUILD_DIR install|make|cmake|readme
# install: cmake --install puts each file where it belongs.
# make:   the Makefile recipe, with cc65 for the sim6502 target, run in sim65.
# cmake:  the add_custom_command recipe, with the host compiler, run.
# readme: the README shows each recipe exactly as it is tested.
set -eu
src=$1
build=$2
what=$3
recipes="$src/tests/recipes"

if [ "$what" = readme ]; then
    # The block after each "<!-- recipe: FILE -->" line must be FILE.
    for f in make/Makefile cmake/CMakeLists.txt; do
        awk -v tag="<!-- recipe: $f -->" '
            $0 == tag { on = 1; next }
            on && /^```/ { if (started) exit; started = 1; next }
            on && started { print }' "$src/README.md" | diff -u "$recipes/$f" - ||
            { echo "run.sh: README's copy of $f differs" >&2; exit 1; }
    done
    exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
PATH="$work/prefix/bin:$PATH"
export PATH
[ "$what" = install ] || cp "$recipes/$what/"* "$recipes/main.c" "$src/sample/title.map" "$work/"
cd "$work"

case $what in
install)
    for f in bin/tilecut share/man/man1/tilecut.1 include/tilecut_unpack.h; do
        test -f "prefix/$f" || { echo "run.sh: $f was not installed" >&2; exit 1; }
    done
    prefix/bin/tilecut --version
    ;;
make)
    make -s CC65_TARGET=sim6502 TILECUT_INCLUDE="$work/prefix/include"
    sim65 game.prg
    # The outputs are up to date now; a changed map makes them again.
    make -q game.prg
    touch title.map
    if make -q game.prg; then
        echo "run.sh: a changed map did not make the outputs again" >&2
        exit 1
    fi
    ;;
cmake)
    CMAKE_PREFIX_PATH="$work/prefix" cmake -S . -B out >/dev/null
    cmake --build out >/dev/null
    out/game
    ;;
esac
