# shellcheck shell=sh disable=SC2154
# fixtures.sh - the 6502 decoder tests' maps, sourced by run.sh and
# pce/run.sh with $tilecut and $src set: fixtures writes, in the current
# folder, the test screen and three random maps cut packed (NAME.c) and
# plain (NAMEp.c).

# A whole map, 2048 cells below 64, from a fixed seed, of one kind:
# noise (a random cell each), runs (runs of 1 to 11 random cells), pairs
# (cells 0 and 1 at random).
random_map() {
    LC_ALL=C awk -v kind="$1" '
        function rnd(m) { s = (s * 69069 + 1) % 4294967296; return int(s / 65536) % m }
        BEGIN {
            s = 1987
            for (i = 0; i < 2048;) {
                if (kind == "noise") { v = rnd(64); n = 1 }
                else if (kind == "runs") { v = rnd(64); n = 1 + rnd(11) }
                else { v = rnd(2); n = 1 }
                for (; n > 0 && i < 2048; n--) { printf "%c", v; i++ }
            }
        }'
}

fixtures() {
    "$tilecut" -c "$src/tests/fixtures/screen.map" screen 0,0,32,30
    "$tilecut" "$src/tests/fixtures/screen.map" screenp 0,0,32,30
    for kind in noise runs pairs; do
        random_map $kind >$kind.map
        "$tilecut" -c $kind.map $kind 0,0,32,64
        "$tilecut" $kind.map ${kind}p 0,0,32,64
    done
}
