#!/bin/sh
# Runs the README's build recipes against an installed tilecut:
#   run.sh SOURCE_DIR BUILD_DIR install|make|cmake|readme|quickstart|newcomer|csv|segments
#   run.sh SOURCE_DIR BUILD_DIR docs DOC
# install: cmake --install puts each file where it belongs.
# make:   the Makefile recipe, with cc65 for the sim6502 target, run in sim65,
#         and for a map in a subfolder.
# cmake:  the add_custom_command recipe, with the host compiler, run.
# readme: the README and doc/*.md show each recipe and example exactly as
#         it is tested, and each excerpt of a tested program as it stands
#         there; the version of the CMake package they ask for is the
#         project's; every example has its guide, doc/MACHINE.md.
# docs:   runs the commands of DOC (README.md or a guide, doc/MACHINE.md)
#         as doc/testing.md, "Commands and snippets in the docs", says:
#         each block of a kind, the commands in one shell in a fresh
#         folder against a fresh install, the files written between them.
#         Exits 77 (skipped) when a program DOC needs is missing.
# quickstart: the README's Quick Start command, less its build steps, run
#         with the built tool; what it writes compiles as strict C89.
# newcomer: the README's two commands for a fresh machine, the Quick Start
#         and then the one that builds and runs every test, typed one after
#         the other into one shell in a fresh copy of the source (BUILD_DIR
#         unused). To keep this test short and off the other tests' cores,
#         the build runs with -j2, not -j, and ctest only recipe_install.
# csv:    examples/csv2map.py turns a CSV layer into the map it lists.
# segments: the README's way to put an array in a segment of its own: cc65's
#         --rodata-name and SDCC's --constseg on what tilecut wrote.
set -eu
src=$1
build=$2
what=$3
recipes="$src/tests/recipes"

if [ "$what" = readme ]; then
    # TILECUT_UPDATE_DOCS=1: the quotes are written again from the files first.
    if [ "${TILECUT_UPDATE_DOCS:-}" = 1 ]; then
        python3 "$recipes/docs.py" --update "$src" "$src/README.md" "$src"/doc/*.md
    fi
    # The code block after each "<!-- file: PATH -->" line of the README
    # must be that file (PATH from the source folder), and the block after
    # each "<!-- excerpt: PATH -->" line the lines of PATH between its
    # "screen: begin" and "screen: end" comments, less their indentation.
    block=$(mktemp)
    trap 'rm -f "$block"' EXIT
    tags=$(sed -n 's/^<!-- \(file\|excerpt\): \(.*\) -->$/\1:\2/p' "$src/README.md" "$src"/doc/*.md)
    [ -n "$tags" ] || { echo "run.sh: the docs quote no tested file" >&2; exit 1; }
    # A guide for every example.
    for example in "$src"/examples/*/; do
        machine=$(basename "$example")
        [ -f "$src/doc/$machine.md" ] || { echo "run.sh: examples/$machine has no guide, doc/$machine.md" >&2; exit 1; }
    done
    # The CMake package the README asks for is this version's.
    version=$(sed -n 's/^project(tilecut VERSION \([0-9]*\.[0-9]*\)\..*/\1/p' "$src/CMakeLists.txt")
    asked=$(sed -n 's/^find_package(tilecut \([0-9.]*\) REQUIRED)$/\1/p' "$src/README.md" "$src"/doc/*.md | sort -u)
    [ -n "$asked" ] || { echo "run.sh: the README asks for no version of the CMake package" >&2; exit 1; }
    [ "$asked" = "$version" ] ||
        { echo "run.sh: the docs ask for find_package(tilecut $asked), the project is $version" >&2; exit 1; }
    for doc in "$src/README.md" "$src"/doc/*.md; do
        [ -f "$doc" ] || continue
        for tag in $(sed -n 's/^<!-- \(file\|excerpt\): \(.*\) -->$/\1:\2/p' "$doc"); do
            kind=${tag%%:*}
            f=${tag#*:}
            awk -v tag="<!-- $kind: $f -->" '
                $0 == tag { on = 1; next }
                on && /^```/ { if (started) exit; started = 1; next }
                on && started { print }' "$doc" >"$block"
            if [ "$kind" = file ]; then
                cat "$src/$f"
            else
                awk '/screen: end/ { exit } on { sub(/^    /, ""); print } /screen: begin/ { on = 1 }' "$src/$f"
            fi | diff -u - "$block" || { echo "run.sh: ${doc#"$src/"}'s copy of $f differs" >&2; exit 1; }
        done
    done
    exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ "$what" = docs ]; then
    doc=$4
    prefix="$work/prefix"
    # From the source folder, so that the messages name DOC as given.
    (cd "$src" && python3 "$recipes/docs.py" "$doc" "$prefix" "$work/commands.sh" "$work/needs.txt")
    while read -r program; do
        case $program in
        /*) [ -e "$program" ] ;;
        *) command -v "$program" >/dev/null ;;
        esac || { echo "run.sh: $doc needs $program, which is not here: skipped"; exit 77; }
    done <"$work/needs.txt"
    cmake --install "$build" --prefix "$prefix" >/dev/null
    # As a compiler, CMake and a shell find what is installed in /usr/local;
    # emulators keep their settings in HOME.
    mkdir "$work/run" "$work/home"
    cd "$work/run"
    PATH="$prefix/bin:$PATH" CMAKE_PREFIX_PATH="$prefix" C_INCLUDE_PATH="$prefix/include" \
        LIBRARY_PATH="$prefix/lib" HOME="$work/home" XDG_RUNTIME_DIR="$work/home" \
        sh "$work/commands.sh" </dev/null
    exit 0
fi

# The README's commands for a newcomer, the blocks after its
# "<!-- run: newcomer -->" lines: $1 is 1 for the Quick Start, 2 for the
# command that runs every test. Each is one line.
newcomer_command() {
    awk -v want="$1" '
        $0 == "<!-- run: newcomer -->" { n++; mark = 1; next }
        mark && /^```sh$/ { if (n == want) on = 1; mark = 0; next }
        on && /^```/ { exit }
        on { print }
        /[^ ]/ { mark = 0 }' "$src/README.md"
}

if [ "$what" = quickstart ]; then
    build_steps='cmake -S . -B build && cmake --build build -j && '
    line=$(newcomer_command 1)
    case $line in
    "$build_steps"*) ;;
    *) echo "run.sh: the README's Quick Start does not start with $build_steps: $line" >&2; exit 1 ;;
    esac
    rest=${line#"$build_steps"}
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

if [ "$what" = newcomer ]; then
    quick=$(newcomer_command 1)
    [ -n "$quick" ] || { echo "run.sh: no Quick Start command in the README" >&2; exit 1; }
    every='cmake -S . -B build && cmake --build build -j && ctest --test-dir build --output-on-failure'
    [ "$(newcomer_command 2)" = "$every" ] ||
        { echo "run.sh: the README's second newcomer command is not the one that runs every test" >&2; exit 1; }
    # The source as a clone has it: no build folders, no outputs.
    mkdir "$work/src"
    (cd "$src" && tar -cf - --exclude='./build*' --exclude=./out --exclude=./.git .) | (cd "$work/src" && tar -xf -)
    cd "$work/src"
    fast() {
        printf '%s\n' "$1" | sed 's/--build build -j /--build build -j2 /; s/--output-on-failure$/--output-on-failure -R "^recipe_install$"/'
    }
    # One shell, as typed: the second command starts where the first left it.
    printf '%s || exit 1\n' "$(fast "$quick")" "$(fast "$every")" >"$work/typed.sh"
    sh "$work/typed.sh" >"$work/typed.log" 2>&1 || { cat "$work/typed.log" >&2; exit 1; }
    grep -q '^#define title_W 32$' out/title.h
    grep -q '100% tests passed' "$work/typed.log" || { cat "$work/typed.log" >&2; exit 1; }
    exit 0
fi

if [ "$what" = csv ]; then
    cd "$work"
    # Each case: the CSV's first tile, the numbers as od writes them a row
    # (32 a row, 64 rows: the whole sample map), and what is added to them.
    for first in 0 1; do
        od -An -v -tu1 -w32 "$src/sample/title.map" |
            awk -v add="$first" '{ for (i = 1; i <= NF; i++) printf "%d,", $i + add; print "" }' >layer.csv
        python3 "$src/examples/csv2map.py" layer.csv layer.map $first
        cmp layer.map "$src/sample/title.map" || { echo "run.sh: csv2map.py with FIRST $first" >&2; exit 1; }
    done
    # A row of 40 is cut to 32; a short row padded with 0; spaces allowed.
    printf '%s\n' "$(seq -s, 1 40)" '7, 8 ,9' >layer.csv
    python3 "$src/examples/csv2map.py" layer.csv layer.map
    { seq 1 32; echo 7; echo 8; echo 9; yes 0 | head -29; } | awk '{ printf "%c", $1 }' | cmp - layer.map ||
        { echo "run.sh: csv2map.py does not cut or pad rows to 32" >&2; exit 1; }
    exit 0
fi

if [ "$what" = segments ]; then
    cd "$work"
    "$build/tilecut" -c "$src/sample/title.map" title 0,0,32,21
    # The packed array is 230 bytes, all of them in BANK1.
    cl65 -t nes --rodata-name BANK1 -c -o title.o title.c
    od65 --dump-segsize title.o | grep -q '^ *BANK1: *230$' ||
        { od65 --dump-segsize title.o >&2; echo "run.sh: cc65 put no 230 bytes in BANK1" >&2; exit 1; }
    for cpu in z80 sm83; do
        sdcc -m$cpu --constseg BANK1 -c -o title.rel title.c
        grep -q '^A _BANK1 size E6 ' title.rel ||
            { grep '^A ' title.rel >&2; echo "run.sh: SDCC -m$cpu put no 230 bytes in _BANK1" >&2; exit 1; }
    done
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
