# shellcheck shell=sh disable=SC2154
# Sourced by the example tests (run.sh, pce.sh), which set $src and $here
# and define fail.
#
#   check_picture PICTURE [NAME]
#
# fails unless PICTURE, the one the emulator saved, shows what doc/NAME.png
# does (NAME: example-$machine unless given); with
# TILECUT_UPDATE_SCREENSHOTS=1 it writes PICTURE there instead.
check_picture() {
    shot=${2:-example-$machine}
    doc="$src/doc/$shot.png"
    if [ "${TILECUT_UPDATE_SCREENSHOTS:-}" = 1 ]; then
        python3 "$here/png.py" write "$1" "$doc"
        echo "${0##*/}: wrote $doc"
    elif ! python3 "$here/png.py" same "$1" "$doc"; then
        cp "$1" "${TMPDIR:-/tmp}/$shot.png" 2>/dev/null || :
        fail "the picture differs from doc/$shot.png (it is in ${TMPDIR:-/tmp}/$shot.png;" \
            "TILECUT_UPDATE_SCREENSHOTS=1 on this test writes it there)"
    fi
}
