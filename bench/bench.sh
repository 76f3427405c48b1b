#!/bin/sh
# Whole-process cost of converting a whole 32 x 64 map, plain and packed,
# against xxd -i on the same 2048 bytes and /bin/true as the floor:
# instructions under callgrind (repeatable on a busy machine) and wall
# time with hyperfine. Fails when a conversion costs more than half the
# instructions of xxd -i. Then what writing the outputs through to the
# disk costs a run: the same conversion with fsync made a no-op by an
# LD_PRELOAD library, against one that changes nothing, in a folder on
# the disk that holds the tool (a tmpfs would show no cost).
#   bench/bench.sh [TILECUT]     (default: build/tilecut)
# Needs valgrind, xxd, hyperfine and cc (apt-get install valgrind xxd
# hyperfine gcc).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
tilecut=$(cd "$(dirname "${1:-$top/build/tilecut}")" && pwd)/$(basename "${1:-$top/build/tilecut}")
for tool in valgrind xxd hyperfine cc; do
    command -v $tool >/dev/null || { echo "bench.sh: $tool is needed" >&2; exit 1; }
done
work=$(mktemp -d)
disk=$(mktemp -d "$(dirname "$tilecut")/bench.XXXXXX")
trap 'rm -rf "$work" "$disk"' EXIT
cd "$work"

# A whole map of runs of 1 to 5 tiles, all below 64 so that both listings
# apply, from a fixed seed.
awk 'BEGIN { s = 12345
    for (i = 0; i < 2048;) {
        s = (s * 1103515245 + 12345) % 2147483648
        v = int(s / 65536) % 64; n = 1 + int(s / 256) % 5
        for (; n > 0 && i < 2048; n--) { printf "%c", v; i++ }
    } }' >map.bin

instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : *//p'
}

plain=$(instructions "$tilecut" map.bin plain 0,0,32,64)
packed=$(instructions "$tilecut" -c map.bin packed 0,0,32,64)
xxd_i=$(instructions xxd -i map.bin xxd.c)
floor=$(instructions /bin/true)

echo "Instructions, whole process (callgrind):"
printf '| %-28s | %12s | %8s |\n' command instructions "of xxd"
printf "|%s|%s|%s|\n" ------------------------------ -------------- ----------
for row in "tilecut (plain):$plain" "tilecut -c (packed):$packed" "xxd -i:$xxd_i" "/bin/true:$floor"; do
    printf '| %-28s | %12s | %7s%% |\n' "${row%%:*}" "${row##*:}" \
        "$(awk -v a="${row##*:}" -v b="$xxd_i" 'BEGIN { printf "%.0f", 100 * a / b }')"
done
echo
echo "Wall time (hyperfine):"
hyperfine -N --warmup 20 --runs 300 --style basic --export-markdown times.md \
    "$tilecut map.bin plain 0,0,32,64" "$tilecut -c map.bin packed 0,0,32,64" \
    "xxd -i map.bin xxd.c" "/bin/true" >/dev/null 2>&1
sed "s|$tilecut|tilecut|g" times.md
echo

echo "Writing the outputs through to the disk (hyperfine, in $(df -PT "$disk" | awk 'NR == 2 { print $2 }')):"
printf 'int tilecut_bench_nothing;\n' >nothing.c
printf '#include <unistd.h>\nint fsync(int fd) { (void)fd; return 0; }\n' >nosync.c
cc -shared -fPIC -o nothing.so nothing.c
cc -shared -fPIC -o nosync.so nosync.c
cp map.bin "$disk/"
(cd "$disk" &&
    hyperfine -N --warmup 20 --runs 300 --style basic --export-markdown "$work/sync.md" \
        "env LD_PRELOAD=$work/nothing.so $tilecut map.bin plain 0,0,32,64" \
        "env LD_PRELOAD=$work/nosync.so $tilecut map.bin plain 0,0,32,64" >/dev/null 2>&1)
sed -e "s|env LD_PRELOAD=$work/nothing.so $tilecut|tilecut|" \
    -e "s|env LD_PRELOAD=$work/nosync.so $tilecut|tilecut, fsync a no-op,|" "$work/sync.md"
echo

status=0
for row in "plain:$plain" "packed:$packed"; do
    if [ "$((2 * ${row##*:}))" -gt "$xxd_i" ]; then
        echo "bench.sh: the ${row%%:*} conversion costs more than half the instructions of xxd -i" >&2
        status=1
    fi
done
exit $status
