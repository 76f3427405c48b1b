#!/bin/sh
# Runs the README's build recipes against an installed tilecut:
#   run.sh SOURCE_DIR BUILD_DIR install|make|cmake|readme|quickstart
# install: cmake --install puts each file where it belongs.
# make:   the Makefile recipe, with cc65 for the sim6502 target, run in sim65,
#         and for a map in a subfolder.
# cmake:  the add_custom_command recipe, with the host compiler, run.
# readme: the README shows each recipe and example exactly as it is
#         tested, and each excerpt of a tested program as it stands there.
# quickstart: the README's Quick Start command, less its build steps, run
#         with the built tool; what it writes compiles as strict C89.
set -eu
src=$1
build=$2
what=$3
recipes="$src/tests/recipes"

if [ "$what" = readme ]; then
    # The code block after each "<!-- file: PATH -->" line of the README
    # must be that file (PATH from the source folder), and the block after
    # each "<!-- excerpt: PATH -->" line the lines of PATH between its
    # "screen: begin" and "screen: end" comments, less their indentation.
    block=$(mktemp)
    trap 'rm -f "$block"' EXIT
    tags=$(sed -n 's/^<!-- \(file\|excerpt\): \(.*\) -->$/\1:\2/p' "$src/README.md")
    [ -n "$tags" ] || { echo "run.sh: the README quotes no tested file" >&2; exit 1; }
    for tag in $tags; do
        kind=${tag%%:*}
        f=${tag#*:}
        awk -v tag="<!-- $kind: $f -->" '
            $0 == tag { on = 1; next }
            on && /^```/ { if (started) exit; started = 1; next }
            on && started { print }' "$src/README.md" >"$block"
        if [ "$kind" = file ]; then
            cat "$src/$f"
        else
            awk '/screen: end/ { exit } on { sub(/^    /, ""); print } /screen: begin/ { on = 1 }' "$src/$f"
        fi | diff -u - "$block" || { echo "run.sh: README's copy of $f differs" >&2; exit 1; }
    done
    exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ "$what" = quickstart ]; then
    build_steps='cmake -S . -B build && cmake --build build -j && '
    line=$(grep -m1 "^    $build_steps" "$src/README.md") ||
        { echo "run.sh: no Quick Start command in the README" >&2; exit 1; }
    rest=${line#"    $build_steps"}
    mkdir "$work/build" "$work/sample"
    ln -s "$build/tilecut" "$work/build/tilecut"
    cp "$src/sample/title.map" "$work/sample/"
    (cd "$work" && sh -c "$rest") >"$work/shown"
    cd "$work/out"
    printf '#include "title.h"\nint main(void) { return title[0] == 1 && title_W == 32 ? 0 : 1; }\n' >main.c
    cc -std=c89 -pedantic -Wall -Wextra -Werror -o title main.c title.c
    ./title
    exit 0
fi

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
    # A map in a subfolder: the identifier is the map's own name.
    mkdir gfx
    cp title.map gfx/
    make -s gfx/title.c
    grep -q '^#define title_W 32$' gfx/title.h
    grep -q '^const unsigned char title\[\] = {$' gfx/title.c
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
