# shellcheck shell=sh disable=SC2154
# Sourced by the console tests that stream a screen a piece a frame, with
# $tilecut and $src set, in their scratch folder.
#
#   cut_screen SCREEN ROWS
#
# cuts the first ROWS rows of SCREEN, packed (screen.c) and plain
# (screenp.c), and begins want.txt with what the cartridge must show:
# "used N", the packed bytes the stream took, then the plain cells. SCREEN
# is fixture (tests/fixtures/screen.map) or single: a screen of
# single-cell runs only, the costliest a cell, in which no cell equals the
# one before it, so that every packed byte is one cell.
cut_screen() {
    case $1 in
    fixture) cut_map=$src/tests/fixtures/screen.map ;;
    single)
        cut_map=single.map
        LC_ALL=C awk -v n=$((32 * $2)) 'BEGIN { for (i = 0; i < n; i++) printf "%c", (i * 7) % 64 }' >single.map
        ;;
    *)
        echo "${0##*/}: unknown screen $1" >&2
        exit 2
        ;;
    esac
    "$tilecut" -c "$cut_map" screen 0,0,32,"$2"
    "$tilecut" "$cut_map" screenp 0,0,32,"$2"
    {
        echo "used $(grep '^0x' screen.c | tr ',' '\n' | grep -c '^0x')"
        grep '^0x' screenp.c
    } >want.txt
}
