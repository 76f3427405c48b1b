#!/usr/bin/env python3
"""The MSX figures of the Z80 streams: budgets with the MSX's M1 wait
states, checked in sz80 and on openMSX, and the cells a frame that fit
on any screen. Called by decoders_z80.sh:

    msx_figures.py OBJ SCREEN_C

OBJ: the decoders' object (sdasz80 output of decoders/z80/tilecut_unpack.s);
SCREEN_C: tilecut's C array of the fixture screen, for the figures beside
those for any screen (the most N for which every call of N cells over the
fixture, in sz80 with the M1 cycles, fits as well).

An MSX's Z80 waits one T-state more at each M1 cycle: each opcode fetch,
two for an instruction with a CB, DD, ED or FD prefix. A call of N cells
of tilecut_stream_io or tilecut_stream_io_paced then takes at most

    a' + b' * N + c' * k        (k as in doc/z80.md)

T-states: sz80's budget a + b * N + c * k and the M1 cycles of the same
worst-case paths (MSX_BUDGET below). This script
- times in sz80, M1 cycles counted, the dearest calls of N cells (single
  -cell runs, the last cell the first of a run of 3, from a fresh byte
  and resuming a cut run) for N of ROWS_N, and every ending of a few
  packed bytes (decoders_z80_endings.py --msx), against the budget;
- builds an MSX1 cartridge (examples/msx/crt0.s linked, not copied) that
  makes the same calls, and a main loop as the MSX example has one
  (wait_frame, then the stream with the count in a variable), and runs
  it on openMSX, C-BIOS_MSX1 (50 Hz) and C-BIOS_MSX1_JP (60 Hz): each
  call's time must be within the budget; from the frame interrupt (the
  chip's IRQ) to the stream's call (the BIOS's handler, the return from
  wait_frame and the argument loads) and from its return to the next
  halt, the most over 40 frames, is the caller's time;
- gives from the budget and that time the cells a frame that fit on any
  screen, as "figure:" lines, and runs the main loop again at each figure
  on the same worst-case screen: every call must end in its frame (by
  the halt before the next IRQ) or, for the vertical blank, within it.
Exits 1 when a call goes over its budget or a figure does not fit;
exits 0 with a note and no figure when openMSX or C-BIOS is missing.
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import decoders_z80_endings as endings  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# sz80's a, b, c (budget_of in decoders_z80.sh, doc/z80.md: keep them
# the same) and the M1 cycles of the
# same paths: b's single-cell run has 8 instructions and an out (c),a
# (ED-prefixed, 2); a's call, entry and ends 51; a split 62.
MSX_BUDGET = {
    'io': (409 + 51, 64 + 10, 503 + 62),
    'io_paced': (409 + 51, 64 + 10, 503 + 62),
}
# A frame: 228 T-states a line, 313 lines at 50 Hz (TMS9929A), 262 at 60
# Hz (TMS9918A). The vertical blank from the frame interrupt: the lines
# beyond the 192 of the picture, less one.
MACHINES = [('C-BIOS_MSX1', '50 Hz', 313), ('C-BIOS_MSX1_JP', '60 Hz', 262)]
LINE = 228
MACHINE_DIRS = ['/usr/share/openmsx/machines', '/usr/local/share/openmsx/machines']
FRAMES = 40
# The worst-case screen: single-cell runs, then a run of 3 (a cell
# 0x10), then single cells again.
SINGLES = 1100
ROWS_N = [1, 3, 4, 32, 131, 132, 256, 380, 768, 1000]
IMAGE_AT = 0x7000


def budget(entry, n):
    """a' + b' * N + c' * k for ENTRY."""
    a, b, c = MSX_BUDGET[entry]
    k = 0 if n <= 131 else math.ceil((n - 131) / 124)
    return a + b * n + c * k


def fit(entry, over, time):
    """The most N with OVER + the budget of N within TIME."""
    n = 0
    while over + budget(entry, n + 1) <= time:
        n += 1
    return n


def image():
    """The worst-case screen's packed bytes, for IMAGE_AT."""
    return ([0x05 ^ (i & 1) for i in range(SINGLES)] + [0x80 | 0x10] +
            [0x20 + (i & 1) for i in range(8)])


def worst_call(n, resumed):
    """(src, cells left of a cut run, N): the call's last cell is the
    first of the run of 3."""
    if resumed:
        return (IMAGE_AT + SINGLES - (n - 4), 3, n)
    return (IMAGE_AT + SINGLES - (n - 1), 0, n)


def calls_list():
    """The worst-case calls timed, fresh and resuming a cut run."""
    out = []
    for n in ROWS_N:
        out.append(worst_call(n, False))
        if n >= 4:
            out.append(worst_call(n, True))
    return out


def sz80_rows(obj, work):
    """sz80's time of each worst-case call with the M1 cycles added."""
    base = endings.BASE
    img = image()
    rows = []
    failed = False
    for entry in MSX_BUDGET:
        calls = [(base + src - IMAGE_AT, left, n) for src, left, n in calls_list()]
        for (_, left, n), t in zip(calls, endings.run(obj, entry, img, calls, work, msx=True)):
            ok = t <= budget(entry, n)
            failed |= not ok
            rows.append((entry, n, left, t, budget(entry, n), ok))
    return rows, failed


def cartridge(obj, work, loops):
    """bench.rom in WORK: the worst-case calls of each entry (labels
    cN_ENTRY / rN_ENTRY around each call), then for each (entry, N) of
    LOOPS a main loop of FRAMES frames: wait_frame, the stream of N cells
    (labels lcK / lrK), the state set back before the next wait_frame."""
    src = ['        .module msxbench', '        .globl _wait_frame', '        .area _DATA',
           '_s::    .ds 4', 'count:: .ds 2', 'frames:: .ds 1', '        .area _CODE', '_main::',
           '        xor a', '        out (0x99),a', '        ld a,#0x40', '        out (0x99),a']
    for entry in MSX_BUDGET:
        src.append('        .globl _tilecut_stream_' + entry)
        for i, (at, left, n) in enumerate(calls_list()):
            src += ['        ld hl,#0x%04x' % at, '        ld (_s),hl', '        ld a,#0x31',
                    '        ld (_s+2),a', '        ld a,#%d' % left, '        ld (_s+3),a',
                    '        ld hl,#%d' % n, '        push hl', '        ld a,#0x98', '        push af',
                    '        inc sp', '        ld hl,#_s', 'c%d_%s::' % (i, entry),
                    '        call _tilecut_stream_' + entry, 'r%d_%s::' % (i, entry)]
    for k, (entry, n) in enumerate(loops):
        at, left, _ = worst_call(n, False)
        # Two wait_frame first: an interrupt left pending by the calls
        # before, then a fresh one, so that the loop starts in step.
        src += ['        ld a,#%d' % FRAMES, '        ld (frames),a', '        ld hl,#%d' % n,
                '        ld (count),hl', '        call _wait_frame', '        call _wait_frame', 'l%d$:' % k, '        ld hl,#0x%04x' % at, '        ld (_s),hl',
                '        ld a,#0x31', '        ld (_s+2),a', '        xor a', '        ld (_s+3),a',
                '        call _wait_frame', 'lw%d::' % k,
                '        ld hl,(count)', '        push hl', '        ld a,#0x98', '        push af',
                '        inc sp', '        ld hl,#_s', 'lc%d::' % k, '        call _tilecut_stream_' + entry,
                'lr%d::' % k, '        ld hl,#frames', '        dec (hl)', '        jp nz,l%d$' % k]
    src += ['bench_done:: jr bench_done', '        .area _IMAGE (ABS)', '        .org 0x%04x' % IMAGE_AT]
    img = image()
    for k in range(0, len(img), 16):
        src.append('        .db ' + ','.join('0x%02x' % b for b in img[k:k + 16]))
    with open(os.path.join(work, 'bench.s'), 'w') as f:
        f.write('\n'.join(src) + '\n')
    run = lambda *cmd: subprocess.run(cmd, cwd=work, check=True)
    run('sdasz80', '-o', 'crt0.rel', os.path.join(ROOT, 'examples', 'msx', 'crt0.s'))
    run('sdasz80', '-o', 'bench.rel', 'bench.s')
    run('sdcc', '-mz80', '--no-std-crt0', '--code-loc', '0x4010', '--data-loc', '0xE000',
        '-o', 'bench.ihx', 'crt0.rel', 'bench.rel', obj)
    run('makebin', '-s', '32768', '-o', '16384', 'bench.ihx', 'bench.rom')
    with open(os.path.join(work, 'bench.map')) as f:
        syms = {w[1]: int(w[0], 16) for w in (l.split() for l in f) if len(w) >= 2
                and len(w[0]) == 8 and all(ch in '0123456789ABCDEF' for ch in w[0])}
    if syms['s__CODE'] + syms['l__CODE'] > IMAGE_AT:
        sys.exit('msx_figures.py: the bench cartridge\'s code reaches the screen at 0x%04x' % IMAGE_AT)
    return syms


TCL = r'''
# Written by msx_figures.py: times the bench cartridge's calls, in
# emulated time, which the throttle does not change.
set throttle off
set freq [machine_info z80_freq]
set out [open results.txt w]
set irq -1
set t0 0
proc now {} { return [machine_info time] }
proc ts {t} { return [expr {round($t * $::freq)}] }
debug probe set_bp VDP.IRQvertical {[debug probe read VDP.IRQvertical]} { set ::irq [now] }
proc at_call {} { set ::t0 [now] }
proc at_ret {what} { puts $::out "$what [ts [expr {[now] - $::t0}]]" }
proc at_wret {k} { puts $::out "wret $k [ts [expr {[now] - $::irq}]]" }
proc at_lcall {k} {
    set ::t0 [now]
    puts $::out "lead $k [ts [expr {$::t0 - $::irq}]]"
}
proc at_lret {k} {
    set ::tr [now]
    puts $::out "call $k [ts [expr {$::tr - $::t0}]] [ts [expr {$::tr - $::irq}]]"
    set ::in_loop $k
}
set in_loop -1
proc at_halt {} {
    if {$::in_loop >= 0} {
        set t [now]
        puts $::out "tail $::in_loop [ts [expr {$t - $::tr}]]"
        set ::in_loop -1
    }
}
@BREAKS@
debug set_bp @DONE@ {} { close $::out; exit 0 }
after time 60 { puts $::out "timeout"; close $::out; exit 1 }
'''


def openmsx(work, machine, syms, loops):
    """Runs bench.rom on MACHINE; the results' lines."""
    breaks = []
    for entry in MSX_BUDGET:
        for i, _ in enumerate(calls_list()):
            breaks.append('debug set_bp 0x%04x {[pc_in_slot 1]} at_call' % syms['c%d_%s' % (i, entry)])
            breaks.append('debug set_bp 0x%04x {[pc_in_slot 1]} {at_ret "one %s %d"}'
                          % (syms['r%d_%s' % (i, entry)], entry, i))
    for k, _ in enumerate(loops):
        breaks.append('debug set_bp 0x%04x {[pc_in_slot 1]} {at_wret %d}' % (syms['lw%d' % k], k))
        breaks.append('debug set_bp 0x%04x {[pc_in_slot 1]} {at_lcall %d}' % (syms['lc%d' % k], k))
        breaks.append('debug set_bp 0x%04x {[pc_in_slot 1]} {at_lret %d}' % (syms['lr%d' % k], k))
    # wait_frame: ei, then halt.
    breaks.append('debug set_bp 0x%04x {[pc_in_slot 1]} at_halt' % (syms['_wait_frame'] + 1))
    tcl = TCL.replace('@BREAKS@', '\n'.join(breaks)).replace('@DONE@', '0x%04x' % syms['bench_done'])
    with open(os.path.join(work, 'bench.tcl'), 'w') as f:
        f.write(tcl)
    home = os.path.join(work, 'home-' + machine)
    os.makedirs(home, exist_ok=True)
    if os.path.exists(os.path.join(work, 'results.txt')):
        os.remove(os.path.join(work, 'results.txt'))
    env = dict(os.environ, HOME=home, SDL_VIDEODRIVER='dummy', SDL_AUDIODRIVER='dummy')
    p = subprocess.run(['timeout', '120', 'openmsx', '-machine', machine, '-cart', 'bench.rom',
                        '-script', 'bench.tcl'], cwd=work, env=env, stdin=subprocess.DEVNULL,
                       capture_output=True, text=True)
    try:
        with open(os.path.join(work, 'results.txt')) as f:
            lines = [l.split() for l in f]
    except OSError:
        lines = []
    if p.returncode != 0 or not lines or lines[-1] == ['timeout']:
        sys.stderr.write(p.stdout + p.stderr)
        sys.exit('msx_figures.py: openMSX (%s) did not run the bench cartridge to its end' % machine)
    return lines


def fixture_fit(obj, screen_c, entry, over, time, lo, work):
    """The most N for which every call of N cells over the fixture fits
    TIME with OVER before it, searched from LO; "all" when one call of
    the whole screen fits."""
    with open(screen_c) as f:
        text = f.read()
    body = text[text.index('{') + 1:text.index('}')]
    packed = [int(w, 16) for w in body.replace(',', ' ').split() if w.startswith('0x')]
    cells = sum((b >> 6) + 1 for b in packed)
    fits = lambda n: over + endings.fixture_call_max(obj, entry, packed, cells, n, work, True) <= time
    if fits(cells):
        return 'all'
    hi = cells
    while hi - lo > 1:
        mid = (lo + hi) // 2
        if fits(mid):
            lo = mid
        else:
            hi = mid
    return str(lo)


def settled(lines, what, k):
    """The results' lines WHAT of main loop K, less its first frame and
    its last (whose tail is the next loop's set-up)."""
    return [l for l in lines if l[0] == what and int(l[1]) == k][1:-1]


def main():
    obj = os.path.abspath(sys.argv[1])
    screen_c = os.path.abspath(sys.argv[2])
    work = tempfile.mkdtemp()
    try:
        return figures(obj, screen_c, work)
    finally:
        if not os.environ.get("MSX_FIGURES_KEEP"):
            shutil.rmtree(work, ignore_errors=True)
        else:
            print(work)


def figures(obj, screen_c, work):
    failed = False
    print('MSX: a Z80 with one wait state at each M1 cycle (two for a prefixed instruction).')
    print("Budgets a' + b' * N + c' * k T-states: sz80's a + b * N + c * k and the M1 cycles of the same paths:")
    print()
    print("| entry | a' | b' | c' |")
    print('|---|---:|---:|---:|')
    for entry, (a, b, c) in MSX_BUDGET.items():
        print('| tilecut_stream_%s | %d | %d | %d |' % (entry, a, b, c))
    print()
    rows, bad = sz80_rows(obj, work)
    failed |= bad
    specs = ['%s:%d:%d:%d' % ((e,) + MSX_BUDGET[e]) for e in MSX_BUDGET]
    sys.stdout.flush()
    r = subprocess.run([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                      'decoders_z80_endings.py'), '--msx', obj] + specs)
    failed |= r.returncode != 0

    have = shutil.which('openmsx') and all(
        any(os.path.isfile(os.path.join(d, m + '.xml')) for d in MACHINE_DIRS) for m, _, _ in MACHINES)
    measured = {}
    if not have:
        print()
        print('openMSX or C-BIOS not found (apt-get install openmsx cbios): no MSX figure measured.')
    else:
        # First pass: each call, and the caller's time with a short count.
        loops = [('io_paced', 32), ('io', 32)]
        syms = cartridge(obj, work, loops)
        for machine, hz, lines in MACHINES:
            measured[machine] = openmsx(work, machine, syms, loops)
    print()
    print('Worst-case calls (single-cell runs, the last cell the first of a run of 3), T-states from')
    print("the call to after the ret, in sz80 with the M1 cycles added and on openMSX, against a' + b' * N + c' * k:")
    print()
    print('| entry | N | cut run resumed | sz80 + M1 | openMSX 50 Hz | openMSX 60 Hz | budget | target |')
    print('|---|---:|---|---:|---:|---:|---:|---|')
    per = {m: [int(l[3]) for l in measured[m] if l[0] == 'one'] for m in measured}
    for i, (entry, n, left, t, bound, ok) in enumerate(rows):
        ms = [per[m][i] if m in per else None for m, _, _ in MACHINES]
        for v in ms:
            ok &= v is None or v <= bound
        failed |= not ok
        print('| tilecut_stream_%s | %d | %s | %d | %s | %s | %d | %s |' % (
            entry, n, 'yes' if left else 'no', t, *(str(v) if v is not None else '-' for v in ms),
            bound, 'met' if ok else 'MISSED'))
    if not measured:
        return 1 if failed else 0

    # The caller's time: from the IRQ to the stream's call, and from its
    # return to the halt of the next wait_frame, the most over the frames.
    over = {}
    print()
    print('Main loop (wait_frame: ei, halt, di; then the stream, the count in a variable), on openMSX,')
    print('the most over %d frames: T-states from the frame interrupt (the chip\'s IRQ) to the return' % FRAMES)
    print('of wait_frame (the BIOS\'s handler, at $38, included), to the call, and from the return to')
    print('the next halt:')
    print()
    print('| machine | frame | IRQ to wait_frame\'s return | IRQ to call | return to halt |')
    print('|---|---:|---:|---:|---:|')
    for machine, hz, lines in MACHINES:
        res = measured[machine]
        lead = max(int(l[2]) for k in range(2) for l in settled(res, 'lead', k))
        tail = max(int(l[2]) for k in range(2) for l in settled(res, 'tail', k))
        wret = max(int(l[2]) for k in range(2) for l in settled(res, 'wret', k))
        over[machine] = (lead, tail)
        print('| %s (%s) | %d | %d | %d | %d |' % (machine, hz, lines * LINE, wret, lead, tail))

    # The figures, then each shown on openMSX.
    rows = []
    for machine, hz, lines in MACHINES:
        lead, tail = over[machine]
        rows.append((machine, hz, 'display on', 'io_paced', lead + tail, lines * LINE))
        for entry in ('io', 'io_paced'):
            rows.append((machine, hz, 'vertical blank', entry, lead, (lines - 193) * LINE))
    figs = [(m, hz, what, e, fit(e, o, t), o, t) for m, hz, what, e, o, t in rows]
    fixture_figs = []
    print()
    print('Cells a frame on any screen, from the main loop: the most N with the caller\'s time +')
    print("a' + b' * N + c' * k within the frame (display on: to the next halt) or the vertical blank")
    print('(from the frame interrupt, the blank %d and %d lines), then run on openMSX at that N on' %
          (MACHINES[0][2] - 193, MACHINES[1][2] - 193))
    print('the worst-case screen (shown: the latest end of the call, or of the halt, after the IRQ);')
    print('beside it the fixture\'s figure (960 cells, 2.67 a byte; "all": one call of 960 fits):')
    print()
    print('| machine | time | entry | T-states | cells a frame | shown | end after IRQ | fixture |')
    print('|---|---|---|---:|---:|---|---:|---:|')
    for machine, hz, lines in MACHINES:
        mine = [f for f in figs if f[0] == machine]
        loops = [(e, n) for _, _, _, e, n, _, _ in mine]
        syms = cartridge(obj, work, loops)
        res = openmsx(work, machine, syms, loops)
        for k, (_, _, what, entry, n, o, t) in enumerate(mine):
            if what == 'display on':
                # The halt of the next wait_frame, before the next IRQ.
                ends = [int(l[3]) for l in settled(res, 'call', k)]
                tails = [int(l[2]) for l in settled(res, 'tail', k)]
                end = max(e + tl for e, tl in zip(ends, tails)) if tails else None
            else:
                end = max([int(l[3]) for l in settled(res, 'call', k)] or [None])
            ok = end is not None and end <= t
            failed |= not ok
            fx = fixture_fit(obj, screen_c, entry, o, t, n, work)
            fixture_figs.append((machine, hz, what, entry, fx))
            print('| %s (%s) | %s | tilecut_stream_%s | %d | %d | %s | %s | %s |' % (
                machine, hz, what, entry, t, n, 'yes' if ok else 'NO', end, fx))
    print()
    for machine, hz, what, entry, n, o, t in figs:
        print('figure: %d cells a frame (MSX %s, %s, tilecut_stream_%s, any screen; main loop after '
              'wait_frame, %s\'s handler)' % (n, hz, what, entry, machine))
    for machine, hz, what, entry, fx in fixture_figs:
        if fx != 'all':
            print('figure: %s cells a frame (MSX %s, %s, tilecut_stream_%s, the fixture screen; main loop '
                  'after wait_frame, %s\'s handler)' % (fx, hz, what, entry, machine))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
