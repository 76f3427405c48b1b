#!/bin/sh
# Writes the modules of this folder into tilecut_unpack.s, the one-file
# form: its comment up to the line "; ---- joined" stays, and what follows
# is tilecut_z80.inc and every module, less their .module and .include
# lines. Run it after changing a module; tests/decoders/z80 checks that
# the file is up to date:
#   join.sh [OUT]     (OUT: where to write, default tilecut_unpack.s here)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/tilecut_unpack.s}
modules="unpack unpack_port unpack_io unpack_io_paced unpack_io2
stream_start stream_unpack stream_port stream_io stream_io_paced stream_io2"
tmp=$out.tmp
{
    sed '/^; ---- joined/q' "$here/tilecut_unpack.s"
    echo "        .module tilecut_unpack"
    cat "$here/tilecut_z80.inc"
    for m in $modules; do
        echo
        echo "; ---- $m.s"
        grep -v '^        \.\(module\|include\) ' "$here/$m.s"
    done
} >"$tmp"
mv "$tmp" "$out"
