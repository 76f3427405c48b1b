#!/bin/sh
# The one-file form of a CPU's decoders, as the build wrote it, against
# the library the build made from the same modules:
#   onefile.sh 6502|z80|sm83 ONEFILE LIBRARY [MODULE...]
# ONEFILE must assemble in a fresh folder with nothing beside it (it is
# installed and named by TILECUT_DECODER_<CPU> for builds that take it
# alone), and define exactly the global symbols that the modules of
# LIBRARY do together: every entry, and nothing that would clash with a
# module linked beside it. The MODULEs named are the library's alone, left
# out of the one file (6502 only).
set -eu
cpu=$1
onefile=$2
lib=$3
shift 3
case $onefile in /*) ;; *) onefile=$PWD/$onefile ;; esac
case $lib in /*) ;; *) lib=$PWD/$lib ;; esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$onefile" tilecut_unpack.s

case $cpu in
6502)
    # od65 prints an export's name on a line `Name: "..."`.
    exports() {
        od65 --dump-exports "$@" | sed -n 's/^ *Name: *"\(.*\)"$/\1/p'
    }
    ca65 -o onefile.o tilecut_unpack.s
    exports onefile.o | LC_ALL=C sort >onefile.txt
    mkdir modules
    # shellcheck disable=SC2046
    (cd modules && ar65 x "$lib" $(ar65 t "$lib"))
    for module in "$@"; do
        [ -f "modules/$module.o" ] || { echo "onefile.sh: $lib has no module $module" >&2; exit 1; }
        rm "modules/$module.o"
    done
    exports modules/*.o | LC_ALL=C sort >library.txt
    ;;
z80 | sm83)
    # An object's global definitions are its lines `S name Def...`; the
    # sdar library holds its members' text as it is.
    exports() {
        LC_ALL=C grep -a '^S [^ ]* Def' "$@" | awk '$2 != ".__.ABS." { print $2 }'
    }
    if [ "$cpu" = z80 ]; then
        sdasz80 -o onefile.rel tilecut_unpack.s
    else
        sdasgb -o onefile.rel tilecut_unpack.s
    fi
    exports onefile.rel | LC_ALL=C sort >onefile.txt
    exports "$lib" | LC_ALL=C sort >library.txt
    ;;
*)
    echo "onefile.sh: unknown CPU $cpu" >&2
    exit 2
    ;;
esac

[ -s library.txt ] || { echo "onefile.sh: no global symbols found in $lib" >&2; exit 1; }
if ! cmp -s library.txt onefile.txt; then
    echo "onefile.sh: $onefile does not define the globals of $lib's modules (- only in the library, + only in the one file):" >&2
    diff -u library.txt onefile.txt | sed -n 's/^\([-+][^-+]\)/\1/p' >&2
    exit 1
fi
echo "onefile.sh: $cpu: the one-file form assembles alone and defines the $(wc -l <library.txt | tr -d ' ') globals of the library"
