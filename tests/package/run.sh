#!/bin/sh
# Tests of tilecut's CMake package and of its packages:
#   run.sh installed  SOURCE_DIR BUILD_DIR GENERATOR  find_package against a cmake --install
#   run.sh subproject SOURCE_DIR BUILD_DIR GENERATOR  tilecut as add_subdirectory of a game
#   run.sh refusals   SOURCE_DIR BUILD_DIR GENERATOR  tilecut_add_map refuses bad arguments
#   run.sh packages   SOURCE_DIR BUILD_DIR PKG_DIR    makes the packages in PKG_DIR with cpack
#   run.sh contents   SOURCE_DIR BUILD_DIR PKG_DIR    what the .tar.gz and the .deb hold
#   run.sh system     SOURCE_DIR BUILD_DIR PKG_DIR GENERATOR
#                                                     dpkg -i the .deb, use it, dpkg -P it
#   run.sh version    SOURCE_DIR BUILD_DIR PKG_DIR TILECUT
#                                                     one version in NEWS.md, tool, manual, packages
#   run.sh zip        SOURCE_DIR WIN_BUILD_DIR        what the Windows .zip holds
set -eu
what=$1
src=$2
build=$3
arg=${4:-}
here=$(cd "$(dirname "$0")" && pwd)

fail() {
    echo "run.sh $what: $*" >&2
    exit 1
}

work=$(mktemp -d)
cleanup() {
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM
work=$(cd "$work" && pwd -P)

# The version of the top entry of NEWS.md.
news_version() {
    awk '/^## / { print $2; exit }' "$src/NEWS.md"
}

# The files of the installed tree (folders left out), one a line, sorted,
# relative to the prefix. $1: how the manual page is named there; $2: on
# Windows, "windows".
expected_files() {
    {
        if [ "${2:-}" = windows ]; then
            printf '%s\n' bin/tilecut.exe share/doc/tilecut/LICENSE.txt share/doc/tilecut/tilecut.txt
        else
            printf '%s\n' bin/tilecut share/doc/tilecut/copyright "share/man/man1/$1"
        fi
        printf '%s\n' include/tilecut_unpack.h lib/libtilecut_unpack.a share/doc/tilecut/NEWS.md \
            lib/cmake/tilecut/tilecutAddMap.cmake lib/cmake/tilecut/tilecutConfig.cmake \
            lib/cmake/tilecut/tilecutConfigVersion.cmake lib/cmake/tilecut/tilecutTargets.cmake \
            lib/cmake/tilecut/tilecutTargets-CONFIG.cmake \
            share/tilecut/shots/shot.lua share/tilecut/shots/shot.tcl share/tilecut/shots/gb_shot.c \
            share/tilecut/shots/png.py
        # The sample map and its drawings.
        (cd "$src/sample" && find . -type f | sed 's|^\./|share/tilecut/sample/|')
        # The notes and guides in doc/, and the examples' pictures they show.
        (cd "$src/doc" && find . -maxdepth 1 -type f \( -name '*.md' -o -name 'example-*.png' \) |
            sed 's|^\./|share/doc/tilecut/|')
        if [ -d "$src/decoders" ]; then
            (cd "$src/decoders" &&
                find . -type f \( -name '*.s' -o -name '*.inc' -o -name '*.h' -o -name '*.c' -o -name '*.md' \) |
                sed 's|^\./|share/tilecut/|')
        fi
        # The examples, but for the script that drew their tiles.
        (cd "$src/examples" && find . -type f ! -name assets.py | sed 's|^\./|share/tilecut/examples/|')
        # The decoders' one-file forms, which the build writes, and their
        # libraries, where the build had their assemblers.
        for cpu in 6502 z80 sm83; do
            [ ! -f "$build/decoders/$cpu/tilecut_unpack.s" ] || echo "share/tilecut/$cpu/tilecut_unpack.s"
            [ ! -f "$build/decoders/$cpu/tilecut_$cpu.lib" ] || echo "share/tilecut/$cpu/tilecut_$cpu.lib"
        done
    } | LC_ALL=C sort
}

# Reads a list of paths, names the build type's targets file alike, sorts.
normalise() {
    sed 's|tilecutTargets-[a-z]*\.cmake$|tilecutTargets-CONFIG.cmake|' | LC_ALL=C sort
}

# $1: the list found, $2: the list wanted, $3: what was listed.
same_files() {
    printf '%s\n' "$1" >"$work/found"
    printf '%s\n' "$2" >"$work/wanted"
    diff -u "$work/wanted" "$work/found" >&2 || fail "$3 does not hold the files it should (- missing, + extra)"
}

# Builds the game in tests/package/consumer, with tilecut as the cmake
# arguments given say, runs its checks, then checks that a build with
# nothing changed writes nothing and that a changed map is cut again.
consume() {
    cp -R "$here/consumer" "$work/game"
    cp "$src/tests/fixtures/screen.map" "$work/game/screen.map"
    cmake -G "$gen" -S "$work/game" -B "$work/out" "$@" >"$work/log" 2>&1 ||
        { cat "$work/log" >&2; fail "the game's configure failed"; }
    cmake --build "$work/out" >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "the game's build failed"; }
    # The game's own tests by name: were tilecut's among them, these
    # tests would run again inside themselves.
    (cd "$work/out" && ctest -R '^(whole|window)$' --output-on-failure) >"$work/log" 2>&1 ||
        { cat "$work/log" >&2; fail "the game's checks failed"; }
    generated=""
    for program in whole window; do
        for file in plain.c plain.h packed.c packed.h; do
            test -f "$work/out/tilecut/$program/$file" || fail "$program has no tilecut/$program/$file"
            generated="$generated $work/out/tilecut/$program/$file"
        done
    done

    touch "$work/stamp"
    cmake --build "$work/out" >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "the second build failed"; }
    for file in $generated; do
        [ ! "$file" -nt "$work/stamp" ] || fail "a build with nothing changed wrote $file again"
    done

    # Four cells that lie in both programs' rectangles get new values.
    printf '\077\076\075\074' | dd of="$work/game/screen.map" bs=1 seek=134 conv=notrunc 2>/dev/null
    ! cmp -s "$work/game/screen.map" "$src/tests/fixtures/screen.map" || fail "the map was not changed"
    cmake --build "$work/out" >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "the build after the change failed"; }
    for file in $generated; do
        [ "$file" -nt "$work/stamp" ] || fail "a changed map did not write $file again"
    done
    # The programs now check their arrays against the changed map.
    (cd "$work/out" && ctest -R '^(whole|window)$' --output-on-failure) >"$work/log" 2>&1 ||
        { cat "$work/log" >&2; fail "the game's checks failed after the map changed"; }
}

# The decoders' paths the game was given must be those in $1, for each
# one-file form the build wrote, and the files there must be the build's;
# as a subproject ($2), those the game's build wrote.
check_decoders() {
    for cpu in 6502 z80 sm83; do
        got=$(awk -v cpu=$cpu '$1 == cpu { print $2 }' "$work/out/decoders.txt")
        onefile="$build/decoders/$cpu/tilecut_unpack.s"
        if [ -f "$onefile" ] && [ -n "${2:-}" ]; then
            case $got in
            "$work/out/"*/decoders/$cpu/tilecut_unpack.s) ;;
            *) fail "the $cpu decoder's path is '$got', not in the project's build" ;;
            esac
            cmp "$got" "$onefile" || fail "$got is not $onefile"
        elif [ -f "$onefile" ]; then
            [ "$got" = "$1/$cpu/tilecut_unpack.s" ] ||
                fail "the $cpu decoder's path is '$got', not $1/$cpu/tilecut_unpack.s"
            cmp "$got" "$onefile" || fail "$got is not $onefile"
        else
            [ -z "$got" ] || fail "the $cpu decoder's path is $got, but there is no such decoder"
        fi
        # The library, where the build had the CPU's assembler: installed
        # under $1, or, as a subproject ($2), where the project's build
        # makes it (target tilecut_CPU_lib).
        got=$(awk -v cpu=$cpu '$1 == cpu { print $3 }' "$work/out/decoders.txt")
        lib="$build/decoders/$cpu/tilecut_$cpu.lib"
        if [ -f "$lib" ] && [ -n "${2:-}" ]; then
            case $got in
            "$work/out/"*/decoders/$cpu/tilecut_$cpu.lib) ;;
            *) fail "the $cpu library's path is '$got', not in the project's build" ;;
            esac
        elif [ -f "$lib" ]; then
            [ "$got" = "$1/$cpu/tilecut_$cpu.lib" ] ||
                fail "the $cpu library's path is '$got', not $1/$cpu/tilecut_$cpu.lib"
            cmp "$got" "$lib" || fail "$got is not $lib"
        else
            [ -z "$got" ] || fail "the $cpu library's path is $got, but the build made none"
        fi
    done
}

# The one file of the package directory that matches $1.
package_file() {
    set -- "$arg"/$1
    [ $# = 1 ] && [ -f "$1" ] || fail "want one $1 in $arg"
    echo "$1"
}

case $what in
installed)
    gen=$arg
    cmake --install "$build" --prefix "$work/prefix" >/dev/null
    consume -DCMAKE_PREFIX_PATH="$work/prefix"
    check_decoders "$work/prefix/share/tilecut"
    grep -q "^tilecut_DIR:PATH=$work/prefix/lib/cmake/tilecut\$" "$work/out/CMakeCache.txt" ||
        fail "find_package did not take tilecut from the install"
    ;;
subproject)
    gen=$arg
    consume -DTILECUT_SOURCE_DIR="$src"
    check_decoders "" subproject
    # The game's own tests only, its build type, and nothing of tilecut in
    # its install.
    (cd "$work/out" && ctest -N) | grep -q '^Total Tests: 2$' ||
        { (cd "$work/out" && ctest -N) >&2; fail "tilecut's tests joined the game's"; }
    grep -q '^CMAKE_BUILD_TYPE:STRING=$' "$work/out/CMakeCache.txt" ||
        fail "tilecut set the game's build type: $(grep '^CMAKE_BUILD_TYPE:' "$work/out/CMakeCache.txt")"
    cmake --install "$work/out" --prefix "$work/installed" >/dev/null
    [ ! -e "$work/installed" ] || fail "the game's install holds $(cd "$work/installed" && find . -type f)"
    ;;
refusals)
    gen=$arg
    cp -R "$here/consumer" "$work/game"
    # arguments to tilecut_add_map | what its message says
    while IFS='|' read -r args want; do
        if cmake -G "$gen" -S "$work/game" -B "$work/out" -DTILECUT_SOURCE_DIR="$src" \
            "-DREFUSE=$args" >"$work/log" 2>&1; then
            fail "configure took tilecut_add_map($args)"
        fi
        # CMake wraps long messages: the lines are joined again.
        tr '\n' ' ' <"$work/log" | tr -s ' ' | grep -qF -- "$want" ||
            { cat "$work/log" >&2; fail "no '$want' for tilecut_add_map($args)"; }
    done <<'EOF'
MAP;screen.map;NAME;gfx/title;RECT;0,0,4,4|NAME gfx/title has a folder part
MAP;screen.map;NAME;gfx\title;RECT;0,0,4,4|NAME gfx\title has a folder part
MAP;screen.map;NAME;2title;RECT;0,0,4,4|NAME 2title is not a C identifier
MAP;screen.map;NAME;title-screen;RECT;0,0,4,4|NAME title-screen is not a C identifier
MAP;screen.map;RECT;0,0,4,4|NAME is missing
MAP;screen.map;NAME;title;RECT;0,0,32|RECT 0,0,32 is not four whole numbers
EOF
    ;;
packages)
    rm -rf "$arg"
    cpack --config "$build/CPackConfig.cmake" -B "$arg" >"$work/log" 2>&1 ||
        { cat "$work/log" >&2; fail "cpack failed"; }
    rm -rf "$arg/_CPack_Packages"
    ls "$arg"
    ;;
contents)
    tgz=$(package_file '*.tar.gz')
    deb=$(package_file '*.deb')

    # The archive: one top folder, in it the installed tree as it is.
    tar -tzf "$tgz" >"$work/list"
    top=$(sed -n '1s|/.*||p' "$work/list")
    [ "$top.tar.gz" = "$(basename "$tgz")" ] || fail "$tgz holds $top/, not a folder of its name"
    same_files "$(sed -n "s|^$top/||p" "$work/list" | grep -v '/$' | normalise)" \
        "$(expected_files tilecut.1)" "$tgz"
    mkdir "$work/tgz"
    tar -xzf "$tgz" -C "$work/tgz"
    "$work/tgz/$top/bin/tilecut" --version >/dev/null || fail "the archive's tilecut does not run"
    cmp "$work/tgz/$top/share/man/man1/tilecut.1" "$src/doc/tilecut.1"
    cmp "$work/tgz/$top/share/doc/tilecut/copyright" "$src/LICENSE"

    # The .deb: under /usr, owned by root, the manual compressed.
    dpkg-deb -c "$deb" >"$work/list"
    same_files "$(awk '/^-/ { print $6 }' "$work/list" | sed -n 's|^\./usr/||p' | normalise)" \
        "$(expected_files tilecut.1.gz)" "$deb"
    awk '$2 != "root/root" || !/^[-d]/ { bad = 1; print } END { exit bad }' "$work/list" >&2 ||
        fail "$deb holds entries that are not root's plain files and folders"
    field() {
        dpkg-deb -f "$deb" "$1"
    }
    [ "$(field Package)" = tilecut ] || fail "Package: $(field Package)"
    [ "$(field Section)" = devel ] || fail "Section: $(field Section)"
    [ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
    field Maintainer | grep -q '^[^<]*[^ <] <[^@>]*@[^>]*>$' || fail "Maintainer: $(field Maintainer)"
    field Depends | grep -q '^libc6\( \|,\|$\)' || fail "Depends: $(field Depends)"
    [ "$(field Description | wc -l)" -gt 1 ] || fail "the description has no long part"

    mkdir "$work/root"
    dpkg -x "$deb" "$work/root"
    [ "$("$work/root/usr/bin/tilecut" --version)" = "tilecut $(field Version)" ] ||
        fail "the .deb's tilecut does not say version $(field Version)"
    cmp "$work/root/usr/share/doc/tilecut/copyright" "$src/LICENSE"
    page="$work/root/usr/share/man/man1/tilecut.1.gz"
    gzip -cd "$page" | cmp - "$src/doc/tilecut.1" || fail "the .deb's manual is not doc/tilecut.1"
    # gzip -n: no file name and no time stamp in the header (bytes 3 to 7).
    [ "$(od -An -tx1 -j3 -N5 "$page" | tr -d ' ')" = 0000000000 ] || fail "tilecut.1.gz was not made with gzip -n"
    ;;
system)
    [ "$(id -u)" = 0 ] || { echo "run.sh system: not root, skipped"; exit 77; }
    deb=$(package_file '*.deb')
    if dpkg-query -W -f='${Status}' tilecut 2>/dev/null | grep -q ' installed$'; then
        fail "the package tilecut is installed already; remove it first (dpkg -P tilecut)"
    fi
    [ ! -e /usr/bin/tilecut ] || fail "/usr/bin/tilecut is there, from no package"
    installed=""
    cleanup() {
        [ -z "$installed" ] || dpkg -P tilecut >/dev/null 2>&1 || true
        rm -rf "$work"
    }
    dpkg -i "$deb" >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "dpkg -i failed"; }
    installed=yes
    dpkg -L tilecut >"$work/owned"

    version=$(dpkg-deb -f "$deb" Version)
    [ "$(/usr/bin/tilecut --version)" = "tilecut $version" ] || fail "/usr/bin/tilecut --version: $(/usr/bin/tilecut --version)"
    [ "$(MANPATH=/usr/share/man man -w tilecut)" = /usr/share/man/man1/tilecut.1.gz ] ||
        fail "man -w tilecut: $(MANPATH=/usr/share/man man -w tilecut 2>&1)"
    [ -z "$(dpkg -V tilecut)" ] || fail "dpkg -V: $(dpkg -V tilecut)"
    # A game finds the installed package with no hints but the folder.
    gen=${5:-Unix Makefiles}
    consume -Dtilecut_DIR=/usr/lib/cmake/tilecut
    check_decoders /usr/share/tilecut

    dpkg -P tilecut >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "dpkg -P failed"; }
    installed=""
    if dpkg-query -W -f='${Status}' tilecut 2>/dev/null | grep -q ' installed$'; then
        fail "tilecut is still installed after dpkg -P"
    fi
    for path in $(cat "$work/owned") /usr/share/tilecut /usr/lib/cmake/tilecut /usr/share/doc/tilecut; do
        case $path in
        /usr/share/tilecut* | /usr/lib/cmake/tilecut* | /usr/share/doc/tilecut* | /usr/bin/tilecut | \
            /usr/include/tilecut_unpack.h | /usr/share/man/man1/tilecut.1.gz)
            [ ! -e "$path" ] || fail "$path is left after dpkg -P"
            ;;
        esac
    done
    ;;
version)
    version=$(news_version)
    [ -n "$version" ] || fail "NEWS.md has no '## VERSION' entry"
    [ "$("$5" --version)" = "tilecut $version" ] ||
        fail "tilecut --version says '$("$5" --version)', NEWS.md $version"
    manual=$(sed -n 's/^\.TH [^ ]* [^ ]* [^ ]* "tilecut \([^"]*\)".*/\1/p' "$src/doc/tilecut.1")
    [ "$manual" = "$version" ] || fail "doc/tilecut.1 is for tilecut '$manual', NEWS.md's top entry is $version"
    tgz=$(package_file '*.tar.gz')
    deb=$(package_file '*.deb')
    case $(basename "$tgz") in
    "tilecut-$version-"*.tar.gz) ;;
    *) fail "$(basename "$tgz") is not named for version $version" ;;
    esac
    case $(basename "$deb") in
    "tilecut_${version}_"*.deb) ;;
    *) fail "$(basename "$deb") is not named for version $version" ;;
    esac
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the .deb is version $(dpkg-deb -f "$deb" Version)"
    ;;
zip)
    [ -f "$build/CPackConfig.cmake" ] || fail "$build is not a configured Windows build folder"
    [ -f "$build/tilecut.exe" ] || fail "$build has no tilecut.exe; build it first"
    version=$(news_version)
    cpack --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/log" 2>&1 ||
        { cat "$work/log" >&2; fail "cpack failed"; }
    zip="$work/pkg/tilecut-$version-windows-x86_64.zip"
    [ -f "$zip" ] || fail "no $(basename "$zip"), but: $(cd "$work/pkg" && ls)"
    top=tilecut-$version-windows-x86_64
    cmake -E tar tf "$zip" >"$work/list"
    same_files "$(sed -n "s|^$top/||p" "$work/list" | grep -v '/$' | normalise)" \
        "$(expected_files "" windows)" "$(basename "$zip")"
    mkdir "$work/zip"
    (cd "$work/zip" && cmake -E tar xf "$zip")
    tree="$work/zip/$top"
    [ "$(od -An -c -N2 "$tree/bin/tilecut.exe" | tr -d ' ')" = MZ ] || fail "tilecut.exe is not a Windows program"
    cmp "$tree/share/doc/tilecut/LICENSE.txt" "$src/LICENSE"
    cmp "$tree/include/tilecut_unpack.h" "$src/include/tilecut_unpack.h"
    # The manual as text: current, plain ASCII without overstrikes or
    # escapes, lines ending in CR LF.
    text="$tree/share/doc/tilecut/tilecut.txt"
    for heading in NAME SYNOPSIS DESCRIPTION; do
        grep -q "^$heading" "$text" || fail "tilecut.txt has no $heading"
    done
    manual=$(sed -n 's/^\.TH [^ ]* [^ ]* \([^ ]*\) "\(tilecut [^"]*\)".*/\2 *\1/p' "$src/doc/tilecut.1")
    grep -q "^$manual" "$text" || fail "tilecut.txt is not from the current doc/tilecut.1 ($manual)"
    ! LC_ALL=C grep -q '[^[:print:][:space:]]' "$text" || fail "tilecut.txt holds other than plain ASCII"
    [ "$(tr -cd '\r' <"$text" | wc -c)" = "$(tr -cd '\n' <"$text" | wc -c)" ] ||
        fail "not every line of tilecut.txt ends in CR LF"
    ;;
*)
    fail "unknown test"
    ;;
esac
